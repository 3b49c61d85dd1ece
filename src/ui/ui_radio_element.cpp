/*
 * Turns a click on the button into didSelectElement, with the element itself as the argument.
 */
#include "ui/ui_radio_element.h"

#include "platform/content/field_loader.h"
#include "platform/scene/remapper.h"
#include "platform/ui/selectable.h"

namespace parvel {

void UIRadioElement::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

void UIRadioElement::Awake() {
  // An assigned button wins over one on the node; with neither, only a direct Select raises the
  // event.
  if (platform::Button* button = _button ? _button : GetComponent<platform::Button>())
    subscriptions_ += button->onClick.Subscribe(this, &UIRadioElement::Select);
}

void UIRadioElement::OnDestroy() {
  subscriptions_.Clear();
}

void UIRadioElement::Select() {
  didSelectElement.Raise(this);
}

}  // namespace parvel
