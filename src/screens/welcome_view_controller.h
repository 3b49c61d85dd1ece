#pragma once
// The welcome screen: its button replaces it with the main menu.
#include "ui/ui_view_controller.h"

namespace parvel {

class WelcomeViewController : public platform::ComponentOf<WelcomeViewController, UIViewController> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void OnNext();

  const platform::Node* _menuViewController = nullptr;

 protected:
  void RegisterOperations(platform::UiOperations& ops) override;
};

}  // namespace parvel
