#pragma once
// The bar above every screen of the AR work: Home asks whether to return to the menu, Back goes
// one screen back, or on the product screen asks whether to mark the wall points again. Both do
// nothing while a screen change is under way.
#include <vector>

#include "platform/runtime/subscriptions.h"
#include "ui/ui_view_controller.h"

namespace parvel {

class AppController;
class AppState;

class OverlayViewController : public platform::ComponentOf<OverlayViewController, UIViewController> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void Inject(platform::Container& c) override;
  void OnEnable() override;
  void OnDisable() override;

  void OnHome();
  void OnBack();

  const platform::Node* _confirmHomeViewController = nullptr;
  const platform::Node* _confirmBackViewController = nullptr;
  std::vector<const AppState*> _appStatesBackVisible;
  const AppState* _appStatesIdle = nullptr;
  platform::Node* _backButton = nullptr;

 protected:
  void RegisterOperations(platform::UiOperations& ops) override;

 private:
  void HandleAppStateChange(const AppState* appState);
  bool InTransition() const;

  AppController* _appController = nullptr;
  platform::Subscriptions subscriptions_;
};

}  // namespace parvel
