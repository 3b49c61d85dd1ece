/*
 * Runs the screen on which a placed product is sized and its wall points are moved. Each frame
 * Update copies the product's size into the fields and the note, while typed sizes and the depth
 * slider go the other way, into the product controller. Pressing a wall-point button records where
 * the product stands along the wall; moves of the points then realign it by that fraction until no
 * finger is left. On the first visit of a session a timed series of hints runs. Done keeps the
 * design and moves on to the product tabs.
 */
#include "screens/edit_product_view_controller.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "app/tutorial_step_model.h"
#include "ar/wall_controller.h"
#include "ar/wall_renderer.h"
#include "designs/current_design.h"
#include "designs/design_store.h"
#include "platform/content/load_context.h"
#include "platform/device/device_clock.h"
#include "platform/di/container.h"
#include "platform/input/touch_input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/services/localization.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/files.h"
#include "platform/ui/animator.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_operations.h"
#include "product/product_controller.h"
#include "product/size_measurement.h"
#include "screens/design_session.h"
#include "screens/screen_services.h"
#include "screens/tutorial_view_controller.h"
#include "screens/wall_point_button.h"
#include "state/app_controller.h"
#include "sun/scene_time.h"
#include "ui/ui_flow_controller.h"

namespace parvel {

using A = UIViewControllerAnimation;
using platform::Vec3;

namespace {

// Accepts null, so callers can pass nodes that the screen may lack without checking.
void SetShown(platform::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

std::string Centimetres(float metres) {
  return WallRenderer::FormatCentimetres(metres) + " cm";
}

}  // namespace

void EditProductViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  _productTabViewController = ctx.TemplateRef(j, "_productTabViewController");
  _editProductState = ctx.AssetRef<AppState>(j, "_editProductState");
  _editFirstWallPointState = ctx.AssetRef<AppState>(j, "_editFirstWallPointState");
  _editSecondWallPointState = ctx.AssetRef<AppState>(j, "_editSecondWallPointState");
  ctx.ComponentRef(j, "_depthSlider", _depthSlider);
  ctx.NodeRef(j, "_whiteBox", _whiteBox);
  ctx.ComponentRef(j, "_doneEditButton", _doneEditButton);
  ctx.ComponentRef(j, "_pinchToScaleHintAnimator", _pinchToScaleHintAnimator, false);
  ctx.NodeRef(j, "_firstPointButtonRectTransform", _firstPointButtonRectTransform);
  ctx.NodeRef(j, "_secondPointButtonRectTransform", _secondPointButtonRectTransform);
  ctx.NodeRef(j, "_doneEditWallPointButton", _doneEditWallPointButton, false);
  _helpViewControllerPrefab = ctx.TemplateRef(j, "_helpViewControllerPrefab");
  _tutorialStepEditProduct = ctx.AssetRef<TutorialStepModel>(j, "_tutorialStepEditProduct");
  ctx.ComponentRef(j, "_textValueWidth", _textValueWidth);
  ctx.ComponentRef(j, "_widthField", _widthField, false);
  ctx.ComponentRef(j, "_heightField", _heightField, false);
  ctx.ComponentRef(j, "_depthField", _depthField, false);
  ctx.ComponentRef(j, "_sizeNote", _sizeNote, false);
  _sceneTime = ctx.OptionalAssetRef<SceneTime>(j, "_sceneTime");
  ctx.ComponentRef(j, "_textValueHeight", _textValueHeight);
  ctx.ComponentRef(j, "_textValueDepth", _textValueDepth);
  ctx.NodeRef(j, "_dimensionWidth", _dimensionWidth);
  ctx.NodeRef(j, "_dimensionHeigth", _dimensionHeigth);
  ctx.NodeRef(j, "_dimensionDepth", _dimensionDepth);
  ctx.NodeRef(j, "_hintScale", _hintScale, false);
  ctx.NodeRef(j, "_hintBack", _hintBack, false);
  ctx.NodeRef(j, "_sideSliderHint", _sideSliderHint, false);
  ctx.NodeRef(j, "_wallPointsHint", _wallPointsHint, false);
}

// Covers the node and component references read in Load. States, templates and other assets are
// left out, so a new reference into the screen has to be added in both places.
void EditProductViewController::Remap(platform::Remapper& r) {
  r(_depthSlider);
  r(_whiteBox);
  r(_doneEditButton);
  r(_pinchToScaleHintAnimator);
  r(_firstPointButtonRectTransform);
  r(_secondPointButtonRectTransform);
  r(_doneEditWallPointButton);
  r(_textValueWidth);
  r(_textValueHeight);
  r(_textValueDepth);
  r(_dimensionWidth);
  r(_dimensionHeigth);
  r(_dimensionDepth);
  r(_hintScale);
  r(_hintBack);
  r(_widthField);
  r(_heightField);
  r(_depthField);
  r(_sizeNote);
  r(_sideSliderHint);
  r(_wallPointsHint);
}

// Only the app controller is demanded here. The rest may be null, so each use either checks first
// or goes through Require.
void EditProductViewController::Inject(platform::Container& c) {
  c.Resolve(_appController);
  _productController = c.TryResolve<ProductController>();
  _wallController = c.TryResolve<WallController>();
  _touchInput = c.TryResolve<platform::TouchInput>();
  _camera = c.TryResolve<platform::Camera>();
  _localization = c.TryResolve<platform::Localization>();
  _dataFolder = c.TryResolve<platform::DataFolder>();
  _clock = c.TryResolve<platform::DeviceClock>();
}

// Does nothing until a product stands. A missing clock or scene time is passed on as an empty
// text. The parvel:: prefix below is needed because this method's name hides the free function.
void EditProductViewController::KeepDesign() {
  if (!_dataFolder || !_productController || !_productController->product()) return;
  const std::string made = _clock ? DateTime::Now(*_clock).ToString() : std::string();
  const std::string sun = _sceneTime ? _sceneTime->sceneTime.ToString() : std::string();
  parvel::KeepDesign(DesignSessionOf(flowController()), *_productController, _wallController, *_dataFolder,
                     sun, made);
}

void EditProductViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("OnDone", [this] { OnDone(); })
      .On("OnHelp", [this] { OnHelp(); })
      .OnSlider("OnChangeDepth", [this](float v) { OnChangeDepth(v); });
}

void EditProductViewController::ManualStart() {
  UIViewController::ManualStart();
  // The wall-point buttons act when the finger comes down: the same finger drags the point.
  if (auto* b = _firstPointButtonRectTransform->GetComponent<WallPointButton>())
    controls_ += b->onPress.Subscribe(this, &EditProductViewController::OnEditFirstWallPoint);
  if (auto* b = _secondPointButtonRectTransform->GetComponent<WallPointButton>())
    controls_ += b->onPress.Subscribe(this, &EditProductViewController::OnEditSecondWallPoint);
  // The order is that of the size vector: axis 0 is width (x), 1 is height (y), 2 is depth (z).
  // Update and SizeNote rely on the same order.
  platform::InputField* fields[3] = {_widthField, _heightField, _depthField};
  for (int axis = 0; axis < 3; ++axis)
    if (fields[axis])
      controls_ += fields[axis]->onEndEdit.Subscribe(
          [this, axis](const std::string& text) { OnTypedSize(axis, text); });
}

// The flag lives in the navigation's session, so it outlasts this screen. Without a navigation
// there is no flag, and OnDidAppear then runs no hints.
bool* EditProductViewController::HintSeenFlag() const {
  UIFlowController* flow = flowController();
  if (!flow) return nullptr;
  return &DesignSessionOf(flow)->hintSeen;
}

bool EditProductViewController::hintSeen() const {
  const bool* seen = HintSeenFlag();
  return seen && *seen;
}

void EditProductViewController::Update() {
  // The finger that pressed the button also drags the point, so editing ends in the first frame
  // with no finger left. Without touch input this check does not end it.
  if (_isEditingWallPoints && _touchInput && _touchInput->GetFingers(false, false).empty())
    OnDoneEditWallPoint();
  if (!_productController || !_productController->product()) return;
  const Vec3 size = _productController->size();
  platform::Text* values[3] = {_textValueWidth, _textValueHeight, _textValueDepth};
  platform::InputField* fields[3] = {_widthField, _heightField, _depthField};
  for (int axis = 0; axis < 3; ++axis) {
    platform::InputField* field = fields[axis];
    // A focused field belongs to the customer. It is filled once, as focus arrives, with the bare
    // number; on later frames it is skipped, or the typing would be overwritten. Unfocused fields
    // get the current size with its unit every frame.
    const bool focused = field && field->isFocused();
    // Opening the field leaves the number alone to edit; the keyboard types centimetres.
    if (focused && !_fieldFocused[axis])
      field->SetTextWithoutNotify(WallRenderer::FormatCentimetres(size[axis]));
    _fieldFocused[axis] = focused;
    if (focused) continue;
    if (field)
      field->SetTextWithoutNotify(Centimetres(size[axis]));
    else
      values[axis]->SetText(Centimetres(size[axis]));
  }
  if (_sizeNote) {
    // Rebuilt only when what it says changes: an idle frame allocates nothing.
    const float distance =
        _camera ? glm::distance(_productController->position(), _camera->node()->position()) : 5.f;
    // Three numbers per axis: the size and its uncertainty in whole centimetres, then two flags, 1
    // for typed and 2 for a visible row. A typed, visible width of 1.234 m starts its triple with
    // 123 and ends it with 3. Anything new that SizeNote shows must enter this key, or the note
    // goes stale.
    int key[9];
    for (int axis = 0; axis < 3; ++axis) {
      key[3 * axis] = static_cast<int>(std::lround(size[axis] * 100.f));
      key[3 * axis + 1] = static_cast<int>(std::lround(MeasurementUncertainty(size[axis], distance) * 100.f));
      key[3 * axis + 2] = (_productController->IsSizeTyped(axis) ? 1 : 0) | (rowShown(axis) ? 2 : 0);
    }
    if (!std::equal(std::begin(key), std::end(key), std::begin(_noteKey))) {
      std::copy(std::begin(key), std::end(key), std::begin(_noteKey));
      _sizeNote->SetText(SizeNote());
    }
  }
}

// Clearing the focus mark makes Update fill the field afresh if it is focused again on the next
// frame.
void EditProductViewController::OnTypedSize(int axis, const std::string& text) {
  _fieldFocused[axis] = false;
  if (!_productController || !_productController->product()) return;
  const std::optional<float> cm = ParseTypedCentimetres(text);
  // Anything but a size leaves the product as it was; the next frame shows its size again.
  if (!cm) return;
  // Typed text is in centimetres, the product in metres: 80 becomes 0.8.
  _productController->SetTypedSize(axis, *cm / 100.f);
}

// A row the screen lacks counts as shown, so its axis still gets a line in the note.
bool EditProductViewController::rowShown(int axis) const {
  const platform::Node* rows[3] = {_dimensionWidth, _dimensionHeigth, _dimensionDepth};
  return !rows[axis] || rows[axis]->activeSelf();
}

// One line per visible row. A typed size is given as it is; a measured one also gets an
// uncertainty band that depends on the distance to the camera. The result is empty without a
// localization or a product.
std::string EditProductViewController::SizeNote() const {
  if (!_localization || !_productController || !_productController->product()) return {};
  const Vec3 size = _productController->size();
  // Five metres is assumed without a camera. Update uses the same figure for its key, and the two
  // have to stay equal for the key to match the text.
  float distance = 5.f;
  if (_camera) distance = glm::distance(_productController->position(), _camera->node()->position());
  static const char* const kTitles[3] = {"WIDTH", "HEIGHT", "DEPTH"};
  std::string note;
  for (int axis = 0; axis < 3; ++axis) {
    if (!rowShown(axis)) continue;
    const std::string value = WallRenderer::FormatCentimetres(size[axis]);
    std::string line;
    if (_productController->IsSizeTyped(axis)) {
      line = _localization->Format("SIZE_AS_TYPED", {{"size", value}});
    } else {
      const float band = MeasurementUncertainty(size[axis], distance);
      line = _localization->Format("SIZE_MEASURED",
                                   {{"size", value}, {"band", WallRenderer::FormatCentimetres(band)}});
    }
    if (!note.empty()) note += '\n';
    note += _localization->Translate(kTitles[axis]) + " " + line;
  }
  return note;
}

void EditProductViewController::ShowWallPointButtons(bool shown) {
  SetShown(_firstPointButtonRectTransform, shown);
  SetShown(_secondPointButtonRectTransform, shown);
  SetShown(_wallPointsHint, shown);
}

// Resets the wall-point controls, then fits the rows and the depth slider to the selected family.
// It needs a product controller, but a product may still be missing.
void EditProductViewController::OnWillAppear() {
  UIViewController::OnWillAppear();
  ShowWallPointButtons(true);
  SetShown(_doneEditWallPointButton, false);
  SetShown(_sideSliderHint, false);
  ProductController& products = Require(_productController, "edit screen", "product controller");
  struct Rows {
    bool height, width, depth, sidePanel;
  };
  // The family indexes the table below, so a value outside 0 to 2, such as no selection, stops
  // here and leaves the rows as they were.
  const int family = products.selectedFamilyIdx();
  if (family < 0 || family > 2) return;
  // In the order height, width, depth, side panel. Family 0 has no depth row and no side panel,
  // family 1 has no height row, and family 2 shows everything.
  static constexpr Rows kRows[] = {
      {true, true, false, false}, {false, true, true, true}, {true, true, true, true}};
  const Rows& rows = kRows[family];
  SetShown(_dimensionHeigth, rows.height);
  SetShown(_dimensionWidth, rows.width);
  SetShown(_dimensionDepth, rows.depth);
  SetShown(_whiteBox, rows.sidePanel);
  if (family == 0 || !products.product()) return;
  // Setting the range may move the slider's value: that is no depth the user chose.
  _settingUpSlider = true;
  _depthSlider->SetMinValue(products.MinSize().z);
  _depthSlider->SetMaxValue(products.MaxSize().z);
  _settingUpSlider = false;
  // The slider holds a depth, the product a scale: a scale of 1.5 on a default depth of 0.4 puts
  // it at 0.6. OnChangeDepth divides by the same default to get back. Setting it without notifying
  // keeps this from counting as a change by the user.
  _depthSlider->SetValueWithoutNotify(products.scale().z * products.DefaultDepth());
}

void EditProductViewController::OnDidAppear() {
  UIViewController::OnDidAppear();
  _appController->ChangeState(_editProductState);
  // Appearing again without having disappeared must not subscribe twice, or one wall move would
  // realign the product twice.
  if (whileShown_.empty()) {
    if (_wallController)
      whileShown_ += _wallController->didChangeWallPoints.Subscribe(
          this, &EditProductViewController::HandleWallPointsChanged);
    // Without a wall controller whileShown_ stays empty and this block runs on each appearance, so
    // the old subscription is dropped first.
    pinch_.Clear();
    if (_productController)
      pinch_ += _productController->onInteractionWithProduct.Subscribe(
          this, &EditProductViewController::HidePinchToScaleHint);
  }
  bool* seen = HintSeenFlag();
  // Family 0 shows no depth slider, so it gets the sequence that leaves the slider hint out.
  if (seen && !*seen) {
    if (_productController && _productController->selectedFamilyIdx() == 0) {
      StartTask(HintSequenceWithoutSidePanel());
    } else {
      StartTask(FullHintSequence());
    }
  }
}

// Once the screen goes, wall changes no longer realign the product through it. OnDidAppear
// subscribes again.
void EditProductViewController::OnWillDissappear() {
  UIViewController::OnWillDissappear();
  whileShown_.Clear();
  pinch_.Clear();
}

// Stops a hint sequence halfway. Its seen flag is set before its first wait, so the sequence does
// not start over on the next visit.
void EditProductViewController::OnDisable() {
  StopAllTasks();
}

// Only the z scale changes; x and y are read back and passed on as they are. Calls caused by
// setting the slider's range are ignored.
void EditProductViewController::OnChangeDepth(float valueZ) {
  if (_settingUpSlider) return;
  ProductController& p = Require(_productController, "edit screen", "product controller");
  const Vec3 s = p.scale();
  p.SetScale({s.x, s.y, valueZ / p.DefaultDepth()});
}

// The design is kept before the next screen is loaded, so it holds the product as fitted here. A
// failed keep is logged and does not stop the move.
void EditProductViewController::OnDone() {
  KeepDesign();
  _appController->SetTransitionalState();
  PushViewController(LoadViewController(_productTabViewController), A::hideDown(), A::showFromBottom());
}

void EditProductViewController::OnEditFirstWallPoint() {
  _appController->ChangeState(_editFirstWallPointState);
  PrepareEditWallPoint();
}

void EditProductViewController::OnEditSecondWallPoint() {
  _appController->ChangeState(_editSecondWallPointState);
  PrepareEditWallPoint();
}

// Hides the controls that would get in the way of the drag and takes the product's place along the
// wall before the points move. Realigning uses this one fraction for the whole drag, so repeated
// small moves do not add up to a drift.
void EditProductViewController::PrepareEditWallPoint() {
  _isEditingWallPoints = true;
  ShowWallPointButtons(false);
  SetShown(_doneEditButton->node(), false);
  WallController& wall = Require(_wallController, "edit screen", "wall controller");
  const Vec3 at = Require(_productController, "edit screen", "product controller").position();
  _horizontalProductPosition = FractionAlongWall(wall.firstPointPosition(), wall.secondPointPosition(), at);
}

// Projects the product onto the line between the points, in x and z only. With points at x 0 and x
// 4 and the product at x 1, standing 0.3 off the wall, the result is 4 / 16 = 0.25. It is not
// clamped: a product at x 5 gives 1.25.
float EditProductViewController::FractionAlongWall(Vec3 first, Vec3 second, Vec3 at) {
  // Along the wall's foot line: the product hangs above the line and stands off the wall, and
  // straight distances to it would move it along the wall when a point moves.
  const platform::Vec2 a(first.x, first.z), b(second.x, second.z), p(at.x, at.z);
  const platform::Vec2 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  if (length2 <= 0.f) return 0.5f;  // a wall of no length: keep the product in the middle
  return glm::dot(p - a, ab) / length2;
}

// Undoes PrepareEditWallPoint: the state, the two point buttons and the done button come back
// together. The flag is cleared first, so Update calls this once per drag.
void EditProductViewController::OnDoneEditWallPoint() {
  _isEditingWallPoints = false;
  _appController->ChangeState(_editProductState);
  ShowWallPointButtons(true);
  SetShown(_doneEditButton->node(), true);
}

// Runs on each change the wall reports while the screen is shown, with the fraction taken when the
// drag began.
void EditProductViewController::HandleWallPointsChanged(Vec3 firstPoint, Vec3 secondPoint) {
  if (_productController)
    _productController->RealignProductByWall(firstPoint, secondPoint, _horizontalProductPosition);
}

// An animator without a controller is left alone, as it has no "isHidden" parameter to set.
void EditProductViewController::SetPinchHintHidden(bool hidden) {
  if (_pinchToScaleHintAnimator && _pinchToScaleHintAnimator->controller)
    _pinchToScaleHintAnimator->SetBool("isHidden", hidden);
}

// Called by the customer's first interaction with the product or by the hint sequences, whichever
// comes first. Dropping the subscription means later interactions do not come here.
void EditProductViewController::HidePinchToScaleHint() {
  pinch_.Clear();
  SetPinchHintHidden(true);
}

// The help view is filled from the step before it is pushed, so it appears with its content, and
// the step is marked as seen at the same moment.
void EditProductViewController::OnHelp() {
  TutorialViewController* help = LoadTutorialViewController(*this, _helpViewControllerPrefab);
  _tutorialStepEditProduct->ConfigureView(*help);
  _tutorialStepEditProduct->setAlreadySeen(true);
  PushViewController(help, A::hideDown(), A::showFromTop());
}

platform::Task EditProductViewController::FullHintSequence() {
  // Marked at the start, not the end, so leaving in the middle still counts as seen.
  if (bool* seen = HintSeenFlag()) *seen = true;
  // The depth hint points at the slider: the side panel stays on the screen with it.
  SetShown(_sideSliderHint, true);
  // The waits add up: the pinch hint shows at 0.5 s and gives way to the slider animation at 3.5
  // s, the back hint takes over at 8 s and goes at 13 s. Each wait is a point where OnDisable can
  // end the sequence.
  co_await platform::WaitSeconds(0.5);
  SetPinchHintHidden(false);
  SetShown(_hintScale, true);
  co_await platform::WaitSeconds(3.0);
  HidePinchToScaleHint();
  if (_sideSliderHint)
    if (auto* a = _sideSliderHint->GetComponent<platform::Animator>(); a && a->controller)
      a->SetTrigger("play");
  co_await platform::WaitSeconds(4.5);
  // The panel is shown here again, so it is on the screen when its hint goes.
  SetShown(_whiteBox, true);
  SetShown(_sideSliderHint, false);
  SetShown(_hintScale, false);
  SetShown(_hintBack, true);
  co_await platform::WaitSeconds(5.0);
  SetShown(_hintBack, false);
}

// The version for a family without a depth slider. The pinch hint goes at 3 s, the scale hint
// shows until 8 s and the back hint until 13 s, so both sequences last equally long.
platform::Task EditProductViewController::HintSequenceWithoutSidePanel() {
  if (bool* seen = HintSeenFlag()) *seen = true;
  SetShown(_sideSliderHint, false);
  co_await platform::WaitSeconds(3.0);
  HidePinchToScaleHint();
  SetShown(_hintScale, true);
  co_await platform::WaitSeconds(5.0);
  SetShown(_hintScale, false);
  SetShown(_hintBack, true);
  co_await platform::WaitSeconds(5.0);
  SetShown(_hintBack, false);
}

}  // namespace parvel
