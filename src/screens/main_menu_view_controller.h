#pragma once
// The first screen: sets its state when it has appeared. (Its buttons come with the product flow.)
#include "ui/ui_view_controller.h"

namespace parvel {

class AppController;
class AppState;

class MainMenuViewController : public platform::ComponentOf<MainMenuViewController, UIViewController> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
  void OnDidAppear() override;

  const AppState* _mainMenuAppState = nullptr;

 private:
  AppController* appController_ = nullptr;
};

}  // namespace parvel
