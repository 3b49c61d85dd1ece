/*
 * Leads the user through marking a wall and placing the product, with one screen per phase:
 * ground, first point, second point, product. OnNext builds the following screen, puts a tutorial
 * page before it when that step is due, and opens the product editor after the last phase.
 * OnDidAppear sets up the phase that is showing and Update keeps the button in step with the wall
 * controller. Found ground can also move the flow on without a press, and an answered photo
 * request opens the photo marking screen instead.
 */
#include "screens/build_wall_view_controller.h"

#include <cmath>
#include <stdexcept>

#include "app/tutorial_step_model.h"
#include "ar/ground_controller.h"
#include "ar/wall_controller.h"
#include "designs/apply_design.h"
#include "platform/ar/ar_session.h"
#include "platform/content/asset_database.h"
#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/photo/photo_request.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/services/localization.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_operations.h"
#include "product/product_controller.h"
#include "screens/design_session.h"
#include "screens/photo_marks_view_controller.h"
#include "screens/screen_services.h"
#include "screens/tutorial_view_controller.h"
#include "state/app_controller.h"
#include "sun/scene_time.h"
#include "ui/ui_flow_controller.h"

namespace parvel {

using A = UIViewControllerAnimation;

namespace {

// Takes null, so the optional nodes need no test at each use.
void SetShown(platform::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

// References read with a final `false` may be absent from a layout, and the code below tests them
// before use. The hint and progress texts are used without a test.
void BuildWallViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  _editProductViewCotrnollerPrefab = ctx.TemplateRef(j, "_editProductViewCotrnollerPrefab");
  _helpViewControllerPrefab = ctx.TemplateRef(j, "_helpViewControllerPrefab");
  _helpViewIconControllerPrefab = ctx.TemplateRef(j, "_helpViewIconControllerPrefab");
  ctx.ComponentRef(j, "_hintTMText", _hintTMText);
  ctx.ComponentRef(j, "_progressTMText", _progressTMText);
  ctx.ComponentRef(j, "_doneButton", _doneButton, false);
  ctx.NodeRef(j, "_moveYourPhoneHintAnimator", _moveYourPhoneHintAnimator, false);
  ctx.NodeRef(j, "_adjustHeightHintAnimator", _adjustHeightHintAnimator, false);
  _phaseAppStates = ctx.AssetList<AppState>(j, "_phaseAppStates");
  // PhaseState indexes this list by phase, so a short list is reported at loading instead of
  // throwing from at() in the middle of the flow.
  if (_phaseAppStates.size() < static_cast<size_t>(Phase::Count))
    ctx.Fail("_phaseAppStates", "needs one state for each of the four phases");
  _tutorialStepFindGround = ctx.AssetRef<TutorialStepModel>(j, "_tutorialStepFindGround");
  _tutorialStepPlaceProduct = ctx.AssetRef<TutorialStepModel>(j, "_tutorialStepPlaceProduct");
  _tutorialStepEditProduct = ctx.AssetRef<TutorialStepModel>(j, "_tutorialStepEditProduct");
  _tutorialStepPlacePoint = ctx.AssetRef<TutorialStepModel>(j, "_tutorialStepPlacePoint");
  ctx.NodeRef(j, "GroundHint", GroundHint);
  ctx.NodeRef(j, "_usePhoto", _usePhoto, false);
  ctx.NodeRef(j, "_usePhotoFirst", _usePhotoFirst, false);
  _photoMarksViewControllerPrefab = ctx.TemplateRef(j, "_photoMarksViewControllerPrefab", false);
  ctx.NodeRef(j, "ButtonHint", ButtonHint);
  ctx.NodeRef(j, "_narrowWallHint", _narrowWallHint, false);
  forceShowTutorial = ctx.Optional<bool>(j, "forceShowTutorial", forceShowTutorial);
  // Fetched as mutable because ApplyDesign receives it when a reopened design brings its own hour.
  if (j.contains("_sceneTime"))
    _sceneTime = ctx.assets().GetMutable<SceneTime>(ctx.Required<std::string>(j, "_sceneTime"));
}

// Covers the nodes and components referred to inside the screen; the templates and assets read in
// Load are left out. A new reference of the first kind belongs here too.
void BuildWallViewController::Remap(platform::Remapper& r) {
  r(_hintTMText);
  r(_progressTMText);
  r(_doneButton);
  r(_moveYourPhoneHintAnimator);
  r(_adjustHeightHintAnimator);
  r(GroundHint);
  r(_usePhoto);
  r(_usePhotoFirst);
  r(ButtonHint);
  r(_narrowWallHint);
}

// The app controller is the one service resolved without a Try. The others may be null, so each
// use tests the pointer or goes through Require.
void BuildWallViewController::Inject(platform::Container& c) {
  c.Resolve(_appController);
  _session = c.TryResolve<platform::ARSession>();
  _groundController = c.TryResolve<GroundController>();
  _productController = c.TryResolve<ProductController>();
  _wallController = c.TryResolve<WallController>();
  _localization = c.TryResolve<platform::Localization>();
  _photoRequest = c.TryResolve<platform::PhotoRequest>();
}

void BuildWallViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("OnNext", [this] { OnNext(); })
      .On("OnBack", [this] { OnBack(); })
      .On("OnHelp", [this] { OnHelp(); })
      .On("OnUsePhoto", [this] {
        // The press only asks. The marking screen opens in HandlePhotoOpened, once the request is
        // answered.
        if (_photoRequest) _photoRequest->Ask();
      });
}

void BuildWallViewController::setDescription(const std::string& text) {
  _hintTMText->SetText(text);
}

void BuildWallViewController::setProgress(const std::string& text) {
  _progressTMText->SetText(text);
}

std::string BuildWallViewController::Term(const char* key) const {
  return Require(_localization, "wall flow", "localization").Translate(key);
}

const AppState* BuildWallViewController::PhaseState(Phase phase) const {
  return _phaseAppStates.at(static_cast<size_t>(phase));
}

// InsertHelp marks a step as seen, so its page does not come up in the flow again; OnHelp ignores
// this test and can still open it.
bool BuildWallViewController::Due(const TutorialStepModel* step) const {
  return forceShowTutorial && !step->alreadySeen();
}

// Loads the next phase's screen with this screen's own node as the template. Texts and phase are
// set before the caller shows it, because OnDidAppear picks the app state from the phase.
BuildWallViewController* BuildWallViewController::NewInstance(const char* hintTerm, const char* progressTerm,
                                                              Phase phase) {
  auto* next = dynamic_cast<BuildWallViewController*>(LoadViewController(node()));
  if (!next) throw std::logic_error("wall flow: a copy of this screen is not a wall-flow screen");
  next->setDescription(Term(hintTerm));
  next->setProgress(Term(progressTerm));
  next->setPhase(phase);
  return next;
}

// The phase comes from adding one to the current one, so the order of the Phase values matters
// here. The transitional state is set even when a tutorial page will be shown first.
BuildWallViewController* BuildWallViewController::PrepareFindFirstPoint() {
  auto* next = NewInstance("PRODUCT_PLACMENT_FIRST_POINT", "PLACE_STEP2",
                           static_cast<Phase>(static_cast<int32_t>(_phase) + 1));
  _appController->SetTransitionalState();
  return next;
}

BuildWallViewController* BuildWallViewController::PreparePlaceProduct() {
  return NewInstance("PLACE_PRODUCT_ANCHOR", "PLACE_STEP3", Phase::PlaceProduct);
}

UIViewController* BuildWallViewController::PrepareEditProduct() {
  return LoadViewController(_editProductViewCotrnollerPrefab);
}

// `next` is already loaded when the page opens, and the page is told to open it afterwards. The
// step counts as seen from this moment, not from when the user closes the page.
UIViewController* BuildWallViewController::InsertHelp(const platform::Node* prefab,
                                                      const TutorialStepModel* step, UIViewController* next) {
  TutorialViewController* help = LoadTutorialViewController(*this, prefab);
  step->ConfigureView(*help);
  step->setAlreadySeen(true);
  help->setOpenViewAfter(next);
  return help;
}

// Stands the product on the wall first and then applies a design waiting in the session, so the
// design changes a product that is already placed.
void BuildWallViewController::PlaceProduct() {
  ProductController& products = Require(_productController, "wall flow", "product controller");
  WallController& wall = Require(_wallController, "wall flow", "wall controller");
  products.PlaceProductOnWallAuto(wall.GetHeight());
  DesignSession* session = DesignSessionOf(flowController());
  if (!session || !session->reopening) return;
  // A reopened design takes its own size, colours, movements and hour on the new wall; on its
  // photo's wall it also stands where it stood.
  const Design design = std::move(*session->reopening);
  // A moved-from optional still holds a value. Without the reset, ReopeningOnPhoto and the next
  // PlaceProduct would find an emptied design waiting.
  session->reopening.reset();
  // What ApplyDesign returns is logged and does not stop the flow.
  for (const std::string& m : ApplyDesign(products, design, _sceneTime, wall.hasMarkedWall()))
    platform::LogLine("Design " + design.id + ": no " + m);
}

// True for a waiting photo design on a marked wall, which lets OnNext skip both points and the
// placing phase. PlaceProduct takes the design out, so a later pass through the ground phase goes
// the long way.
bool BuildWallViewController::ReopeningOnPhoto() const {
  UIFlowController* flow = flowController();
  auto* session = flow ? flow->node()->GetComponent<DesignSession>() : nullptr;
  return session && session->reopening && session->reopening->isPhotoDesign() && _wallController &&
         _wallController->hasMarkedWall();
}

// Runs on a press and from AdvanceWhenFree. The ground phase pushes its successor and so stays
// below it; the later phases replace the visible screen, so they do not pile up for OnBack.
void BuildWallViewController::OnNext() {
  switch (_phase) {
    case Phase::FindGround:
      if (ReopeningOnPhoto()) {
        // The photo's wall stands as it was marked: on to the product at once.
        _appController->SetTransitionalState();
        PlaceProduct();
        PushViewController(PrepareEditProduct(), A::hideDown(), A::showFromBottom());
      } else if (!Due(_tutorialStepPlacePoint)) {
        PushViewController(PrepareFindFirstPoint(), A::hideDown(), A::showFromBottom());
      } else {
        UIViewController* help =
            InsertHelp(_helpViewIconControllerPrefab, _tutorialStepPlacePoint, PrepareFindFirstPoint());
        PushViewController(help, A::hideDown(), A::showFromTop());
      }
      break;
    case Phase::FindFirstPoint: {
      BuildWallViewController* next =
          NewInstance("PRODUCT_PLACMENT_SECOND_POINT", "PLACE_STEP2", Phase::FindSecondPoint);
      // Goes straight to the second point's state, with no transitional one; the new screen's
      // OnDidAppear asks for the same state again.
      _appController->ChangeState(PhaseState(Phase::FindSecondPoint));
      ReplaceViewController(next, A::hideDown(), A::showFromBottom());
      break;
    }
    case Phase::FindSecondPoint:
      // A wall narrower than the product could ever be gives it no place.
      if (!WallWideEnough()) {
        // Checked here as well as in Update, because Update does nothing when the layout has no
        // done button.
        ShowNarrowWallHint(true);
        return;
      }
      if (!Due(_tutorialStepPlaceProduct)) {
        _appController->SetTransitionalState();
        ReplaceViewController(PreparePlaceProduct(), A::hideDown(), A::showFromBottom());
      } else {
        UIViewController* help =
            InsertHelp(_helpViewIconControllerPrefab, _tutorialStepPlaceProduct, PreparePlaceProduct());
        ReplaceViewController(help, A::hideDown(), A::showFromTop());
      }
      break;
    case Phase::PlaceProduct:
      if (!Due(_tutorialStepEditProduct)) {
        _appController->SetTransitionalState();
        PlaceProduct();
        ReplaceViewController(PrepareEditProduct(), A::hideDown(), A::showFromBottom());
      } else {
        UIViewController* help =
            InsertHelp(_helpViewControllerPrefab, _tutorialStepEditProduct, PrepareEditProduct());
        // The editor was loaded inside InsertHelp's arguments, before this call, whereas the
        // branch above places the product first. The editor's loading must therefore not depend on
        // a placed product.
        PlaceProduct();
        ReplaceViewController(help, A::hideDown(), A::showFromTop());
      }
      break;
    case Phase::Count:
      break;
  }
}

void BuildWallViewController::OnBack() {
  PopViewController(A::hideDown(), A::showFromBottom());
}

// Shows the current phase's page on request, without asking Due or marking the step as seen. It is
// pushed, so this screen stays underneath.
void BuildWallViewController::OnHelp() {
  const platform::Node* prefab = _helpViewIconControllerPrefab;
  const TutorialStepModel* step = nullptr;
  switch (_phase) {
    case Phase::FindGround:
      prefab = _helpViewControllerPrefab;
      step = _tutorialStepFindGround;
      break;
    case Phase::FindFirstPoint:
    case Phase::FindSecondPoint:
      step = _tutorialStepPlacePoint;
      break;
    case Phase::PlaceProduct:
      step = _tutorialStepPlaceProduct;
      break;
    case Phase::Count:
      // Leaves before `step`, still null here, is used.
      return;
  }
  TutorialViewController* help = LoadTutorialViewController(*this, prefab);
  step->ConfigureView(*help);
  PushViewController(help, A::hideDown(), A::showFromTop());
}

// Resets the run state of a freshly loaded screen: a leftover _advanceTask or _photoPending would
// make AdvanceWhenFree return without moving on.
void BuildWallViewController::OnDidLoad() {
  UIViewController::OnDidLoad();
  _advanceTask = 0;
  _photoPending = false;
  _lookingForGround = true;
}

// In metres. Without a product the answer is 0, so WallWideEnough accepts any two points.
float BuildWallViewController::MinimumWallWidth() const {
  return _productController && _productController->product() ? _productController->MinSize().x : 0.f;
}

bool BuildWallViewController::WallWideEnough() const {
  if (!_wallController) return true;
  // Along the ground: the points may sit at slightly different heights.
  const platform::Vec3 a = _wallController->firstPointPosition(), b = _wallController->secondPointPosition();
  // Points at (0, 0.1, 0) and (3, 0, 4) count as 5 m apart, the height being left out. A wall
  // exactly as wide as the minimum passes.
  return glm::length(platform::Vec2(b.x - a.x, b.z - a.z)) >= MinimumWallWidth();
}

void BuildWallViewController::ShowNarrowWallHint(bool shown) {
  // Update calls this repeatedly; returning when nothing changes means the label is formatted only
  // as the hint comes up.
  if (!_narrowWallHint || _narrowWallHint->activeSelf() == shown) return;
  if (shown)
    if (auto* label = _narrowWallHint->GetComponentInChildren<platform::Text>(true)) {
      // Rounded to the nearest centimetre: 2.346 m reads as "235 cm".
      const int cm = static_cast<int>(std::lround(MinimumWallWidth() * 100.f));
      label->SetText(Require(_localization, "wall flow", "localization")
                         .Format("WALL_TOO_NARROW_HINT", {{"width", std::to_string(cm) + " cm"}}));
    }
  _narrowWallHint->SetActive(shown);
}

// For the two points and the placing phase, `pressable` lasts only until Update sets it again.
void BuildWallViewController::ShowButton(bool shown, bool pressable) {
  if (!_doneButton) return;
  _doneButton->node()->SetActive(shown);
  _doneButton->SetInteractable(pressable);
}

void BuildWallViewController::OnDidAppear() {
  UIViewController::OnDidAppear();
  _photoPending = false;
  _appController->ChangeState(PhaseState(_phase));
  // The branches below compare the state the controller reports, not the phase. Two phases sharing
  // one AppState would both take the first branch that matches.
  const AppState* state = _appController->currentAppState();
  const bool photoFirst = PhotoFirst();
  SetShown(_usePhoto, _phase == Phase::FindGround && !photoFirst);
  SetShown(_usePhotoFirst, _phase == Phase::FindGround && photoFirst);
  // OnDisable drops this subscription, so it is made again when the screen appears.
  if (_photoRequest && _phase == Phase::FindGround && _photoMarksViewControllerPrefab)
    photoOpened_ += _photoRequest->answered.Subscribe(this, &BuildWallViewController::HandlePhotoOpened);
  if (state == PhaseState(Phase::FindGround)) {
    if (_session) _session->SetEnabled(true);
    // A position of exactly zero stands for no ground yet. With any other there is nothing to wait
    // for, and the screen moves on unless the photo is offered first.
    if (_groundController && _groundController->position() != platform::Vec3(0.f)) {
      if (photoFirst) {
        // The choice is the user's: the photo, or on with the ground found.
        ShowButton(true, true);
        _hintTMText->SetText(Term("FOUND_GROUND_TEXT"));
        return;
      }
      AdvanceWhenFree();
      return;
    }
    SubscribeGround();
    ShowButton(false, false);
    SetShown(_moveYourPhoneHintAnimator, true);
    StartTask(HintCycle(GroundHint));
    // HandleFoundNewGround clears this with the first ground it accepts, so a new search has to
    // arm it again.
    _lookingForGround = true;
  } else if (state == PhaseState(Phase::FindFirstPoint)) {
    StartTask(HintCycle(ButtonHint));
  } else if (state == PhaseState(Phase::PlaceProduct)) {
    SetShown(_adjustHeightHintAnimator, true);
  } else {
    // The second point arrives here; its button starts out pressable and Update then corrects it.
    ShowButton(true, true);
    SetShown(_moveYourPhoneHintAnimator, false);
  }
}

void BuildWallViewController::SubscribeGround() {
  if (!_groundController) return;
  // OnDisable leaves the ground subscription in place, so a second appearance would otherwise add
  // a second handler.
  UnsubscribeGround();
  ground_ += _groundController->didFindGround.Subscribe(this, &BuildWallViewController::HandleFoundNewGround);
}

void BuildWallViewController::UnsubscribeGround() {
  ground_.Clear();
}

void BuildWallViewController::HandleFoundNewGround() {
  // Covered (a photo being marked): the ground is looked at again when this screen is back.
  if (!_lookingForGround || _photoPending) return;
  if (flowController() && flowController()->visibleViewController() != this) return;
  // Cleared only after the tests above, so an event that comes while the screen is covered does
  // not use up the search.
  _lookingForGround = false;
  SetShown(_moveYourPhoneHintAnimator, false);
  if (_doneButton) {
    ShowButton(true, true);
    _hintTMText->SetText(Term("FOUND_GROUND_TEXT"));
  }
  // When the photo is offered first, the screen waits for the user to choose.
  if (!PhotoFirst()) AdvanceWhenFree();
}

bool BuildWallViewController::PhotoFirst() const {
  return _usePhotoFirst && _photoRequest && _photoRequest->preferred();
}

void BuildWallViewController::HandlePhotoOpened() {
  if (flowController() && flowController()->visibleViewController() != this) return;
  // Holds back ground events and a waiting advance while the photo is marked; OnDidAppear clears
  // it when this screen is back.
  _photoPending = true;
  PhotoMarksViewController::Open(*this, _photoMarksViewControllerPrefab);
}

// Moves on at once when the flow accepts it, otherwise through one task that waits for the
// throttle to end. A pending photo cancels the request altogether.
void BuildWallViewController::AdvanceWhenFree() {
  if (_photoPending) return;
  UIFlowController* flow = flowController();
  if (!flow || !flow->throttled()) {
    OnNext();
    return;
  }
  if (_advanceTask) return;
  // The screen that has just appeared armed the throttle itself; its advance would be dropped.
  _advanceTask = StartTask([](BuildWallViewController* self, UIFlowController* f) -> platform::Task {
    // `self` and `f` are parameters rather than captures because the lambda object does not
    // outlive the statement, while a coroutine keeps its parameters.
    co_await platform::WaitUntil([f] { return !f->throttled(); });
    // Zeroed before OnNext, so that a later advance can start a new wait.
    self->_advanceTask = 0;
    // Tested again because another screen or a photo may have come up during the wait.
    if (f->visibleViewController() == self && !self->_photoPending) self->OnNext();
  }(this, flow));
}

// Loops until the task is stopped, and waits before the first showing, so a quick user does not
// see the hint.
platform::Task BuildWallViewController::HintCycle(platform::Node* hint) {
  for (;;) {
    co_await platform::WaitSeconds(kHintWaitSeconds);
    SetShown(hint, true);
    co_await platform::WaitSeconds(kHintShowSeconds);
    SetShown(hint, false);
  }
}

// The ground phase has no case here: its button is set by OnDidAppear and HandleFoundNewGround.
void BuildWallViewController::Update() {
  if (!_doneButton || !_wallController) return;
  switch (_phase) {
    case Phase::FindFirstPoint:
      _doneButton->SetInteractable(_wallController->isFirstPointInView());
      break;
    case Phase::FindSecondPoint: {
      const bool inView = _wallController->isSecondPointInView(), wide = WallWideEnough();
      _doneButton->SetInteractable(inView && wide);
      // The hint stays hidden while the second point is out of view, even if the wall is too
      // narrow.
      ShowNarrowWallHint(inView && !wide);
      break;
    }
    case Phase::PlaceProduct:
      _doneButton->SetInteractable(_wallController->GetHeight() > kMinimumHeight);
      break;
    default:
      break;
  }
}

void BuildWallViewController::OnDisable() {
  StopAllTasks();
  // A stopped task cannot zero this itself, and AdvanceWhenFree would then refuse to start
  // another.
  _advanceTask = 0;
  // The hint cycle may have been stopped while its hint was showing, so the hints are hidden here.
  SetShown(GroundHint, false);
  SetShown(ButtonHint, false);
  SetShown(_narrowWallHint, false);
  SetShown(_usePhoto, false);
  SetShown(_usePhotoFirst, false);
  photoOpened_.Clear();
}

void BuildWallViewController::OnDestroy() {
  // The ground subscription outlives OnDisable, so it has to end here, before the ground
  // controller could call a destroyed screen.
  UnsubscribeGround();
  photoOpened_.Clear();
}

}  // namespace parvel
