#pragma once
// A screen with nothing to do but enter its application state when it has appeared (none: it
// leaves the state alone): the underlay of the AR work and stand-in screens.
#include "ui/ui_view_controller.h"

namespace parvel {

class AppController;
class AppState;

class StateViewController : public platform::ComponentOf<StateViewController, UIViewController> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
  void OnDidAppear() override;

  const AppState* _appState = nullptr;

 private:
  AppController* _appController = nullptr;
};

}  // namespace parvel
