#pragma once
// A compass dial: which way the wall's face looks, in degrees from north (north up, east to the
// right). A finger on the dial turns its needle to where it points; near one of the eight
// directions it takes that one exactly.
#include "platform/ui/selectable.h"

namespace parvel {

class CompassDialView : public platform::ComponentOf<CompassDialView, platform::Selectable> {
 public:
  CompassDialView() = default;
  CompassDialView(const CompassDialView& o)
      : ComponentOf(o), snapDegrees(o.snapDegrees), _needle(o._needle) {}
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void Awake() override { ShowValue(); }

  void OnPointerDown(const platform::PointerEvent& e) override { SetFromPointer(e); }
  void OnDrag(const platform::PointerEvent& e) override { SetFromPointer(e); }
  bool handlesDrag() const override { return true; }

  float value() const { return value_; }
  // In [0, 360), whole degrees; raises onValueChanged when it changed.
  void SetValue(float degrees);
  // The screen pixel (from the lower left) on the dial's rim that points to `degrees`.
  platform::Vec2 RimPoint(float degrees) const;
  platform::Event<CompassDialView, float> onValueChanged;

  // The eight directions' names, clockwise from north, for the degrees given.
  static int DirectionIndex(float degrees);

  float snapDegrees = 5.f;
  platform::Node* _needle = nullptr;  // points up at 0 degrees; turned about its pivot

 private:
  void SetFromPointer(const platform::PointerEvent& e);
  void ShowValue();
  float value_ = 180.f;
};

}  // namespace parvel
