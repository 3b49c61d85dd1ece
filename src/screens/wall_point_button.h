#pragma once
// A control that acts when a finger comes down on it rather than when it lifts: the wall-point
// buttons of the edit screen, where the same finger goes on to drag the point.
#include "platform/runtime/event.h"
#include "platform/ui/selectable.h"

namespace parvel {

class WallPointButton : public platform::ComponentOf<WallPointButton, platform::Selectable> {
 public:
  WallPointButton() = default;
  WallPointButton(const WallPointButton& o) : ComponentOf(o) {}
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override { LoadSelectable(data, ctx); }
  void OnPointerDown(const platform::PointerEvent&) override {
    if (IsInteractable()) onPress.Raise();
  }
  platform::Event<WallPointButton> onPress;
};

}  // namespace parvel
