/*
 * Enters the authored state each time the screen has appeared. The state and the controller are
 * both optional, and with either one absent the appearance leaves the application state alone.
 */
#include "screens/state_view_controller.h"

#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "state/app_controller.h"

namespace parvel {

void StateViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  _appState = ctx.OptionalAssetRef<AppState>(j, "_appState");
}

void StateViewController::Inject(platform::Container& c) {
  _appController = c.TryResolve<AppController>();
}

void StateViewController::OnDidAppear() {
  UIViewController::OnDidAppear();
  if (_appState && _appController) _appController->ChangeState(_appState);
}

}  // namespace parvel
