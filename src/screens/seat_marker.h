#pragma once
// The seat on the terrace that the sun tab speaks of: a handle drawn where the seat is seen,
// dragged by a finger over the ground.
#include "platform/math/math.h"
#include "platform/ui/selectable.h"

namespace parvel {

class SeatMarker : public platform::ComponentOf<SeatMarker, platform::Selectable> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void OnPointerDown(const platform::PointerEvent& e) override { onDragged.Raise(e.screenPosition); }
  void OnDrag(const platform::PointerEvent& e) override { onDragged.Raise(e.screenPosition); }
  bool handlesDrag() const override { return true; }

  // Where the finger is, in screen pixels.
  platform::Event<SeatMarker, platform::Vec2> onDragged;
};

}  // namespace parvel
