#pragma once
// The main menu: picks the product family, opens the wall flow (after the find-ground tutorial
// on the first run) with the overlay bar and the underlay, and shows the home tutorial on help.
#include "ui/ui_view_controller.h"

#include <string>
#include <string_view>

#include "platform/runtime/subscriptions.h"

namespace platform {
class DataFolder;
class Localization;
class PhotoRequest;
}  // namespace platform

namespace parvel {

class AppController;
class AppState;
class BuildWallViewController;
struct Design;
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
  void OnMyDesigns();
  // Opens a kept design: its family and model, then the wall flow (AR designs mark the wall
  // again) or its photo as it was marked. The reason it cannot, empty when it opens.
  std::string OpenDesign(const Design& design, bool replaceTop);
  // The value of a "?design=" address, untrusted: read only by the design reader. A broken one
  // says so in a dialog over the menu. The reason it did not open, empty when it did.
  std::string OpenDesignLink(std::string_view value);
  // The menu is shown and no screen change runs: a design may open now.
  bool readyForDesign() const;

  const platform::Node* _buildWallViewControllerPrefab = nullptr;
  const platform::Node* _overlayViewControllerPrefab = nullptr;
  const platform::Node* _underlayViewControllerPrefab = nullptr;
  const platform::Node* _helpViewControllerPrefab = nullptr;
  // Where a photo opened from the menu is marked; the wall flow follows it.
  const platform::Node* _photoMarksViewControllerPrefab = nullptr;
  const platform::Node* _designsViewControllerPrefab = nullptr;  // none: no "My designs"
  const TutorialStepModel* _tutorialHome = nullptr;
  const TutorialStepModel* _tutorialFindGround = nullptr;
  const AppState* _mainMenuAppState = nullptr;

 protected:
  void RegisterOperations(platform::UiOperations& ops) override;

 private:
  void SelectFamily(int index);
  void GoNext(int productIdx = 0, bool replaceTop = false);
  void HandlePhotoOpened();
  BuildWallViewController* prepareBuildWallViewController();
  void OpenProductPlace(bool replaceTop);
  void OpenFirstRunTutorial(bool replaceTop);

  AppController* _appController = nullptr;
  ProductController* _productController = nullptr;
  platform::Localization* _localization = nullptr;
  platform::PhotoRequest* _photoRequest = nullptr;  // none: the photo button asks nobody
  platform::DataFolder* _dataFolder = nullptr;
  platform::Subscriptions photoOpened_;  // while the menu is shown
  platform::Subscriptions designs_;      // to the designs screens opened from here
};

}  // namespace parvel
