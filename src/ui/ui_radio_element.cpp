#include "ui/ui_radio_element.h"

#include "platform/content/load_context.h"
#include "platform/scene/remapper.h"
#include "platform/ui/selectable.h"

namespace parvel {

void UIRadioElement::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  ctx.NodeRef(j, "_checkMark", _checkMark, false);
  ctx.ComponentRef(j, "_button", _button, false);
}

void UIRadioElement::Remap(platform::Remapper& r) {
  r(_checkMark);
  r(_button);
}

void UIRadioElement::Awake() {
  _subscribed = _button ? _button : GetComponent<platform::Button>();
  if (_subscribed) _subscribed->onClick.Add(this, &UIRadioElement::Select);
}

void UIRadioElement::OnDestroy() {
  if (_subscribed) _subscribed->onClick.Remove(this, &UIRadioElement::Select);
  _subscribed = nullptr;
}

void UIRadioElement::Select() {
  didSelectElement.Raise(this);
}

}  // namespace parvel
