/*
 * Fills a one-button dialog with the opener's texts and reports its end through two events, one on
 * the press and one after the dialog has gone.
 */
#include "screens/alert_view_controller.h"

#include "platform/content/load_context.h"
#include "platform/scene/remapper.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_operations.h"

namespace parvel {

void AlertViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  ctx.ComponentRef(j, "_titleText", _titleText);
  ctx.ComponentRef(j, "_descriptionText", _descriptionText);
  // The label may be absent from a layout, so setButtonText tests for null; the other two setters
  // do not.
  ctx.ComponentRef(j, "_buttonText", _buttonText, false);
}

void AlertViewController::Remap(platform::Remapper& r) {
  r(_titleText);
  r(_descriptionText);
  r(_buttonText);
}

void AlertViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("OnDoneButton", [this] { OnDoneButton(); });
}

void AlertViewController::setTitle(const std::string& text) {
  _titleText->SetText(text);
}

void AlertViewController::setDescription(const std::string& text) {
  _descriptionText->SetText(text);
}

void AlertViewController::setButtonText(const std::string& text) {
  if (_buttonText) _buttonText->SetText(text);
}

void AlertViewController::OnDoneButton() {
  // Raised before the pop, so listeners run while the dialog is still up.
  willFinish.Raise();
  PopViewController(UIViewControllerAnimation::hideUp(), UIViewControllerAnimation::showFromBottom());
}

void AlertViewController::OnDidDissappear() {
  UIViewController::OnDidDissappear();
  // Comes after the base class has handled the disappearance.
  didFinish.Raise();
}

}  // namespace parvel
