/*
 * Replaces the welcome screen with the menu on the "OnNext" operation. The menu is made from its
 * template at the press and passed straight to the replacement, so nothing of it is held here
 * beforehand.
 */
#include "screens/welcome_view_controller.h"

#include "platform/content/load_context.h"
#include "platform/ui/ui_operations.h"

namespace parvel {

void WelcomeViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  _menuViewController = ctx.TemplateRef(j, "_menuViewController");
}

void WelcomeViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("OnNext", [this] { OnNext(); });
}

void WelcomeViewController::OnNext() {
  ReplaceViewController(LoadViewController(_menuViewController), UIViewControllerAnimation::hideUp(),
                        UIViewControllerAnimation::showFromBottom());
}

}  // namespace parvel
