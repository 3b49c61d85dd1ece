#pragma once
// The main menu: picks the product family, opens the wall flow (after the find-ground tutorial
// on the first run) with the overlay bar and the underlay, and shows the home tutorial on help.
#include "ui/ui_view_controller.h"

namespace platform {
class Localization;
class PhotoRequest;
}  // namespace platform

namespace parvel {

class AppController;
class AppState;
class BuildWallViewController;
class ProductController;
class TutorialStepModel;

class MainMenuViewController : public platform::ComponentOf<MainMenuViewController, UIViewController> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
  void OnDidAppear() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnSelectJalousie() { SelectFamily(0); }
  void OnSelectAwning() { SelectFamily(1); }
  void OnSelectPergola() { SelectFamily(2); }
  void OnHelp();

  const platform::Node* _buildWallViewControllerPrefab = nullptr;
  const platform::Node* _overlayViewControllerPrefab = nullptr;
  const platform::Node* _underlayViewControllerPrefab = nullptr;
  const platform::Node* _helpViewControllerPrefab = nullptr;
  // Where a photo opened from the menu is marked; the wall flow follows it.
  const platform::Node* _photoMarksViewControllerPrefab = nullptr;
  const TutorialStepModel* _tutorialHome = nullptr;
  const TutorialStepModel* _tutorialFindGround = nullptr;
  const AppState* _mainMenuAppState = nullptr;

 protected:
  void RegisterOperations(platform::UiOperations& ops) override;

 private:
  void SelectFamily(int index);
  void GoNext();
  void HandlePhotoOpened();
  BuildWallViewController* prepareBuildWallViewController();
  void OpenProductPlace();
  void OpenFirstRunTutorial();

  AppController* _appController = nullptr;
  ProductController* _productController = nullptr;
  platform::Localization* _localization = nullptr;
  platform::PhotoRequest* _photoRequest = nullptr;  // none: the photo button asks nobody
};

}  // namespace parvel
