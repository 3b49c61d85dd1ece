/*
 * Turns a choice on the home screen into a running wall flow. The family buttons go through
 * SelectFamily and kept designs through OpenDesign; both end in GoNext, which opens the first-run
 * tutorial or the wall flow and then loads the bar and the underlay. A design link is decoded
 * first and then treated like a kept design. An answered photo request takes its own path through
 * the marks screen. The DesignSession reached through the flow controller records which design is
 * being worked on, so it is set or cleared before the next screens are loaded.
 */
#include "screens/main_menu_view_controller.h"

#include "app/tutorial_step_model.h"
#include "designs/apply_design.h"
#include "designs/design_store.h"
#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/photo/photo_request.h"
#include "platform/services/localization.h"
#include "platform/storage/data_folder.h"
#include "platform/ui/ui_operations.h"
#include "product/product_controller.h"
#include "screens/alert_view_controller.h"
#include "screens/build_wall_view_controller.h"
#include "screens/design_session.h"
#include "screens/designs_view_controller.h"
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
  // These two templates may be missing: without the first the menu does not listen for photos,
  // without the second OnMyDesigns does nothing.
  _photoMarksViewControllerPrefab = ctx.TemplateRef(j, "_photoMarksViewControllerPrefab", false);
  _designsViewControllerPrefab = ctx.TemplateRef(j, "_designsViewControllerPrefab", false);
  _tutorialHome = ctx.AssetRef<TutorialStepModel>(j, "_tutorialHome");
  _tutorialFindGround = ctx.AssetRef<TutorialStepModel>(j, "_tutorialFindGround");
}

void MainMenuViewController::Inject(platform::Container& c) {
  // OnDidAppear uses the app controller without a test. The services below may be null, so they
  // are tested or passed through Require where they are needed.
  c.Resolve(_appController);
  _productController = c.TryResolve<ProductController>();
  _localization = c.TryResolve<platform::Localization>();
  _photoRequest = c.TryResolve<platform::PhotoRequest>();
  _dataFolder = c.TryResolve<platform::DataFolder>();
}

void MainMenuViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("OnSelectJalousie", [this] { OnSelectJalousie(); })
      .On("OnSelectAwning", [this] { OnSelectAwning(); })
      .On("OnSelectPergola", [this] { OnSelectPergola(); })
      .On("OnHelp", [this] { OnHelp(); })
      .On("OnMyDesigns", [this] { OnMyDesigns(); })
      .On("OnUsePhoto", [this] {
        if (_photoRequest) _photoRequest->Ask();
      });
}

void MainMenuViewController::OnDidAppear() {
  UIViewController::OnDidAppear();
  _appController->ChangeState(_mainMenuAppState);
  if (_photoRequest && _photoMarksViewControllerPrefab)
    photoOpened_ += _photoRequest->answered.Subscribe(this, &MainMenuViewController::HandlePhotoOpened);
}

void MainMenuViewController::OnDisable() {
  photoOpened_.Clear();
}

void MainMenuViewController::OnDestroy() {
  photoOpened_.Clear();
}

// Keeps the selected family and takes its first model. The wall flow screen is built at once and
// handed to the marks screen, and unlike GoNext this path never opens the find-ground tutorial. An
// answer that comes while another screen is the visible one is ignored here.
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
  // A new product is a new design, not the last one written over.
  if (DesignSession* session = DesignSessionOf(flowController())) {
    session->designId.clear();
    session->reopening.reset();
  }
  GoNext();
}

void MainMenuViewController::OnMyDesigns() {
  if (!_designsViewControllerPrefab || (flowController() && flowController()->throttled())) return;
  auto* designs = dynamic_cast<DesignsViewController*>(LoadViewController(_designsViewControllerPrefab));
  if (!designs) throw std::runtime_error("main menu: the designs template is not a DesignsViewController");
  // The plain pointer to the list is enough, as this handler runs from that screen's own event. A
  // design that opens replaces the list; a refused one leaves it up with a message.
  designs_ += designs->didOpenDesign.Subscribe([this, designs](const Design& d) {
    const std::string refusal = OpenDesign(d, true);
    if (!refusal.empty())
      designs->ShowMessage(
          Require(_localization, "main menu", "localization").Translate("DESIGNS_UNREADABLE"));
  });
  PushViewController(designs, A::hideLeft(), A::showFromRight());
}

std::string MainMenuViewController::OpenDesign(const Design& d, bool replaceTop) {
  ProductController& products = Require(_productController, "main menu", "product controller");
  // The index comes from stored or linked data: with three families, 0 to 2 pass, while -1 and 3
  // are refused before anything is selected.
  if (d.family < 0 || d.family >= static_cast<int>(products.productFamilies().size()))
    return "no product family " + std::to_string(d.family);
  // The model is looked up after the family has been switched, so the earlier index is kept to
  // switch back when the catalogue lacks the model.
  const int before = products.selectedFamilyIdx();
  products.SetSelectedFamilyIdx(d.family);
  const int product = DesignProductIndex(products, d);
  if (product < 0) {
    products.SetSelectedFamilyIdx(before);
    platform::LogLine("Design not opened: the catalogue has no model " + d.model);
    return "the catalogue has no model " + d.model;
  }
  if (d.isPhotoDesign()) {
    // The loop below reads exactly four marks, so any other count is refused here.
    if (!_photoRequest || !_dataFolder || d.photoMarks.size() != 4)
      return "the design's photo cannot be opened";
    platform::KeptPhoto kept;
    kept.file = DesignStore(_dataFolder->path()).folder() / d.photo;
    for (size_t i = 0; i < 4; ++i) {
      // The marks lie flat as x, y pairs: mark 0 fills places 0 and 1, mark 3 fills 6 and 7.
      kept.marks[2 * i] = d.photoMarks[i].x;
      kept.marks[2 * i + 1] = d.photoMarks[i].y;
    }
    kept.wallWidthCm = d.photoWallWidth;
    kept.facing = d.photoFacing;
    if (std::string refusal = _photoRequest->Reopen(kept); !refusal.empty()) {
      platform::LogLine("Design not opened: " + refusal);
      return refusal;
    }
  }
  // Written after the last check that can refuse, so a refused design leaves the session as it
  // was, and before GoNext, so the session is ready when the wall flow is loaded.
  if (DesignSession* session = DesignSessionOf(flowController())) {
    session->designId = d.id;
    session->reopening = d;
  }
  platform::LogLine("Design opened: " + d.id);
  GoNext(product, replaceTop);
  return {};
}

// OnDidAppear enters the state compared here. The throttle counts too, since a stack change made
// during a running one would be dropped. Without a flow controller the answer is no.
bool MainMenuViewController::readyForDesign() const {
  return flowController() && !flowController()->throttled() && _appController &&
         _appController->currentAppState() == _mainMenuAppState;
}

// Decoding reports trouble by throwing a DesignError, OpenDesign by returning a text; both land in
// one string, so one dialog serves both. The dialog shows only translated words, while the reason
// itself goes to the log and the caller. Other exceptions pass through.
std::string MainMenuViewController::OpenDesignLink(std::string_view value) {
  std::string refusal;
  try {
    Design d = DecodeDesignLink(value);
    // A design from a link is the partner's: it is kept here as a design of this phone's own.
    d.id.clear();
    // The wall flow is pushed, not swapped in, so the menu stays beneath it.
    refusal = OpenDesign(d, false);
  } catch (const DesignError& e) {
    refusal = e.what();
  }
  if (refusal.empty()) return {};
  platform::LogLine("Design link not opened: " + refusal);
  auto* alert = dynamic_cast<AlertViewController*>(LoadNamedViewController("alert"));
  if (!alert) throw std::runtime_error("main menu: the dialog \"alert\" is not an alert");
  const auto& loc = Require(_localization, "main menu", "localization");
  alert->setTitle(loc.Translate("DESIGN_LINK_BROKEN_TITLE"));
  alert->setDescription(loc.Translate("DESIGN_LINK_BROKEN_TEXT"));
  PushViewController(alert, A::hideDown(), A::showFromTop());
  return refusal;
}

// The defaults serve the family buttons: the first model, pushed over the menu. The model is
// selected before any screen is loaded. Both callers have already passed the product controller
// through Require, which is why it is used here without a test.
void MainMenuViewController::GoNext(int productIdx, bool replaceTop) {
  _productController->SetSelectedProductIdx(productIdx);
  if (_tutorialFindGround->alreadySeen()) {
    OpenProductPlace(replaceTop);
  } else {
    OpenFirstRunTutorial(replaceTop);
  }
  // The bar and the underlay come with the tutorial as well as with the wall flow, so the tutorial
  // has no need to load them when it hands over.
  UIViewController* overlay = LoadViewController(_overlayViewControllerPrefab);
  ReplaceOverlayViewController(overlay, A::hideInstant(), A::showFromTop());
  UIViewController* underlay = LoadViewController(_underlayViewControllerPrefab);
  ReplaceUnderlayViewController(underlay);
  ShowUnderlayViewController();
}

// Only builds and fills the screen, without showing it: the caller must put it on the stack or
// hand it to the screen that comes before it.
BuildWallViewController* MainMenuViewController::prepareBuildWallViewController() {
  auto* screen = dynamic_cast<BuildWallViewController*>(LoadViewController(_buildWallViewControllerPrefab));
  if (!screen) throw std::runtime_error("main menu: the wall-flow template is not a BuildWallViewController");
  const auto& loc = Require(_localization, "main menu", "localization");
  screen->setDescription(loc.Translate("FIND_GROUND_TEXT"));
  screen->setProgress(loc.Translate("PLACE_STEP1"));
  screen->setPhase(BuildWallViewController::Phase::FindGround);
  return screen;
}

void MainMenuViewController::OpenProductPlace(bool replaceTop) {
  // From "My designs" the list gives way to the wall flow: Home still comes back to the menu.
  if (replaceTop)
    ReplaceViewController(prepareBuildWallViewController(), A::hideUp(), A::showFromBottom());
  else
    PushViewController(prepareBuildWallViewController(), A::hideUp(), A::showFromBottom());
}

void MainMenuViewController::OpenFirstRunTutorial(bool replaceTop) {
  auto* tutorial = LoadTutorialViewController(*this, _helpViewControllerPrefab);
  _tutorialFindGround->ConfigureView(*tutorial);
  // Marked as seen on opening, not on finishing: after a tutorial left halfway, the next start
  // goes straight to the wall flow.
  _tutorialFindGround->setAlreadySeen(true);
  // The wall flow is built now and waits in the tutorial, which stands in its place on the stack.
  tutorial->setOpenViewAfter(prepareBuildWallViewController());
  if (replaceTop)
    ReplaceViewController(tutorial, A::hideDown(), A::showFromTop());
  else
    PushViewController(tutorial, A::hideDown(), A::showFromTop());
}

// Opens whether or not it was seen before, and sets no screen to follow, unlike the first-run
// tutorial.
void MainMenuViewController::OnHelp() {
  auto* tutorial = LoadTutorialViewController(*this, _helpViewControllerPrefab);
  _tutorialHome->ConfigureView(*tutorial);
  _tutorialHome->setAlreadySeen(true);
  PushViewController(tutorial, A::hideDown(), A::showFromTop());
}

}  // namespace parvel
