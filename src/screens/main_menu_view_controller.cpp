#include "screens/main_menu_view_controller.h"

#include "app/tutorial_step_model.h"
#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/photo/photo_request.h"
#include "platform/services/localization.h"
#include "platform/ui/ui_operations.h"
#include "product/product_controller.h"
#include "screens/build_wall_view_controller.h"
#include "screens/photo_marks_view_controller.h"
#include "screens/screen_services.h"
#include "screens/tutorial_view_controller.h"
#include "state/app_controller.h"
#include "ui/ui_flow_controller.h"

namespace parvel {

using A = UIViewControllerAnimation;

void MainMenuViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  _mainMenuAppState = ctx.AssetRef<AppState>(j, "_mainMenuAppState");
  _buildWallViewControllerPrefab = ctx.TemplateRef(j, "_buildWallViewControllerPrefab");
  _overlayViewControllerPrefab = ctx.TemplateRef(j, "_overlayViewControllerPrefab");
  _underlayViewControllerPrefab = ctx.TemplateRef(j, "_underlayViewControllerPrefab");
  _helpViewControllerPrefab = ctx.TemplateRef(j, "_helpViewControllerPrefab");
  _photoMarksViewControllerPrefab = ctx.TemplateRef(j, "_photoMarksViewControllerPrefab", false);
  _tutorialHome = ctx.AssetRef<TutorialStepModel>(j, "_tutorialHome");
  _tutorialFindGround = ctx.AssetRef<TutorialStepModel>(j, "_tutorialFindGround");
}

void MainMenuViewController::Inject(platform::Container& c) {
  c.Resolve(_appController);
  _productController = c.TryResolve<ProductController>();
  _localization = c.TryResolve<platform::Localization>();
  _photoRequest = c.TryResolve<platform::PhotoRequest>();
}

void MainMenuViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("OnSelectJalousie", [this] { OnSelectJalousie(); })
      .On("OnSelectAwning", [this] { OnSelectAwning(); })
      .On("OnSelectPergola", [this] { OnSelectPergola(); })
      .On("OnHelp", [this] { OnHelp(); })
      .On("OnUsePhoto", [this] {
        if (_photoRequest) _photoRequest->Ask();
      });
}

void MainMenuViewController::OnDidAppear() {
  UIViewController::OnDidAppear();
  _appController->ChangeState(_mainMenuAppState);
  if (_photoRequest && _photoMarksViewControllerPrefab)
    _photoRequest->answered.Add(this, &MainMenuViewController::HandlePhotoOpened);
}

void MainMenuViewController::OnDisable() {
  if (_photoRequest) _photoRequest->answered.Remove(this, &MainMenuViewController::HandlePhotoOpened);
}

void MainMenuViewController::OnDestroy() {
  if (_photoRequest) _photoRequest->answered.Remove(this, &MainMenuViewController::HandlePhotoOpened);
}

void MainMenuViewController::HandlePhotoOpened() {
  if (flowController() && (flowController()->visibleViewController() != this)) return;
  // The photo's wall flow goes on with the family chosen last; its ground is known at once.
  Require(_productController, "main menu", "product controller").SetSelectedProductIdx(0);
  PhotoMarksViewController::Open(*this, _photoMarksViewControllerPrefab, prepareBuildWallViewController());
  UIViewController* overlay = LoadViewController(_overlayViewControllerPrefab);
  ReplaceOverlayViewController(overlay, A::hideInstant(), A::showFromTop());
  UIViewController* underlay = LoadViewController(_underlayViewControllerPrefab);
  ReplaceUnderlayViewController(underlay);
  ShowUnderlayViewController();
}

void MainMenuViewController::SelectFamily(int index) {
  // A second tap while the first change runs: the stack change would be dropped, and the bar and
  // the underlay would come over the menu without the wall flow.
  if (flowController() && flowController()->throttled()) return;
  Require(_productController, "main menu", "product controller").SetSelectedFamilyIdx(index);
  GoNext();
}

void MainMenuViewController::GoNext() {
  _productController->SetSelectedProductIdx(0);
  if (_tutorialFindGround->alreadySeen()) {
    OpenProductPlace();
  } else {
    OpenFirstRunTutorial();
  }
  UIViewController* overlay = LoadViewController(_overlayViewControllerPrefab);
  ReplaceOverlayViewController(overlay, A::hideInstant(), A::showFromTop());
  UIViewController* underlay = LoadViewController(_underlayViewControllerPrefab);
  ReplaceUnderlayViewController(underlay);
  ShowUnderlayViewController();
}

BuildWallViewController* MainMenuViewController::prepareBuildWallViewController() {
  auto* screen = dynamic_cast<BuildWallViewController*>(LoadViewController(_buildWallViewControllerPrefab));
  if (!screen) throw std::runtime_error("main menu: the wall-flow template is not a BuildWallViewController");
  const auto& loc = Require(_localization, "main menu", "localization");
  screen->setDescription(loc.Translate("FIND_GROUND_TEXT"));
  screen->setProgress(loc.Translate("PLACE_STEP1"));
  screen->setPhase(BuildWallViewController::Phase::FindGround);
  return screen;
}

void MainMenuViewController::OpenProductPlace() {
  PushViewController(prepareBuildWallViewController(), A::hideUp(), A::showFromBottom());
}

void MainMenuViewController::OpenFirstRunTutorial() {
  auto* tutorial = LoadTutorialViewController(*this, _helpViewControllerPrefab);
  _tutorialFindGround->ConfigureView(*tutorial);
  _tutorialFindGround->setAlreadySeen(true);
  tutorial->setOpenViewAfter(prepareBuildWallViewController());
  PushViewController(tutorial, A::hideDown(), A::showFromTop());
}

void MainMenuViewController::OnHelp() {
  auto* tutorial = LoadTutorialViewController(*this, _helpViewControllerPrefab);
  _tutorialHome->ConfigureView(*tutorial);
  _tutorialHome->setAlreadySeen(true);
  PushViewController(tutorial, A::hideDown(), A::showFromTop());
}

}  // namespace parvel
