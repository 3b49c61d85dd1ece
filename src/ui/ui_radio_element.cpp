#include "ui/ui_radio_element.h"

#include "platform/content/field_loader.h"
#include "platform/scene/remapper.h"
#include "platform/ui/selectable.h"

namespace parvel {

void UIRadioElement::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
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
