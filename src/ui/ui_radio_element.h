#pragma once
// One choice of a radio group: its own button selects it, and the group then moves the check
// mark to it.
#include "platform/runtime/event.h"
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"
#include "platform/ui/selectable.h"

namespace platform {
class Button;
}  // namespace platform

namespace parvel {

class UIRadioElement : public platform::ComponentOf<UIRadioElement> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.NodeRef("_checkMark", _checkMark, false);
    v.ComponentRef("_button", _button, false);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Awake() override;
  void OnDestroy() override;

  platform::Node* checkMark() const { return _checkMark; }
  void Select();

  platform::Event<UIRadioElement, UIRadioElement*> didSelectElement;

  platform::Node* _checkMark = nullptr;
  platform::Button* _button = nullptr;  // none: the button on the element's node, if any

 private:
  platform::Subscriptions subscriptions_;
};

}  // namespace parvel
