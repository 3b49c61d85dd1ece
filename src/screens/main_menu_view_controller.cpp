#include "screens/main_menu_view_controller.h"

#include "app/app_controller.h"
#include "platform/content/load_context.h"
#include "platform/di/container.h"

namespace parvel {

void MainMenuViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  _mainMenuAppState = ctx.AssetRef<AppState>(j, "_mainMenuAppState");
}

void MainMenuViewController::Inject(platform::Container& c) {
  c.Resolve(appController_);
}

void MainMenuViewController::OnDidAppear() {
  appController_->ChangeState(_mainMenuAppState);
}

}  // namespace parvel
