/*
 * Runs a development panel that edits a product living in the AR group. Start binds the buttons,
 * then sets up at once or waits for the group to load; SetUp finds the controllers by node name
 * and places a product. After that the tabs only request a state from AppController, and
 * HandleStateChange shows the matching container, so the panel follows the state whoever changed
 * it. Update runs the deferred steps and, in the sizes state, the touch gestures.
 * _zeroDepthPosition and _depth together describe where the product stands, and dragging has to
 * keep them in step.
 */
#include "screens/debug_ui.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "app/start_choice.h"
#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/di/registry.h"
#include "platform/input/touch_input.h"
#include "platform/render/camera.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/scenes/scene_manager.h"
#include "platform/services/localization.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_operations.h"
#include "product/animation_identifier.h"
#include "product/color_scheme.h"
#include "product/product_controller.h"
#include "state/app_controller.h"

namespace parvel {

using platform::Vec2;
using platform::Vec3;

namespace {
constexpr const char* kARGroup = "AR";

// The first node of that name in the tree, the root included.
platform::Node* FindByName(platform::Node& root, const std::string& name) {
  if (root.name() == name) return &root;
  // Depth first: of several nodes with the name, one deep in an earlier branch wins over a
  // shallower one in a later branch.
  for (const auto& child : root.children())
    if (platform::Node* found = FindByName(*child, name)) return found;
  return nullptr;
}

template <typename T>
T& ComponentOfNodeNamed(platform::Node* root, const std::string& name) {
  // A null root, a missing node and a missing component all end in the same exception, so the
  // returned reference is never null.
  platform::Node* node = root ? FindByName(*root, name) : nullptr;
  T* c = node ? node->GetComponent<T>() : nullptr;
  if (!c) throw std::runtime_error("DebugUI: no node named " + name + " with its component in the AR group");
  return *c;
}

int Index(float argument) {
  // Button arguments arrive as floats; rounding keeps 1.9999 at 2 where a plain cast would give 1.
  return static_cast<int>(std::lround(argument));
}
}  // namespace

void DebugUI::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  ctx.ComponentRef(j, "_stateName", _stateName);
  ctx.ComponentRef(j, "_animationTitle", _animationTitle, false);
  ctx.ComponentRef(j, "_animationSlider", _animationSlider, false);
  // The containers are used without a null test from Start onwards, so the data has to supply all
  // four; the movement title and slider are tested before use.
  ctx.NodeRef(j, "_productsContainer", _productsContainer);
  ctx.NodeRef(j, "_sizesContainer", _sizesContainer);
  ctx.NodeRef(j, "_colorsContainer", _colorsContainer);
  ctx.NodeRef(j, "_animationsContainer", _animationsContainer);
  _productsAppState = ctx.AssetRef<AppState>(j, "_productsAppState");
  _sizesAppState = ctx.AssetRef<AppState>(j, "_sizesAppState");
  _colorsAppState = ctx.AssetRef<AppState>(j, "_colorsAppState");
  _animationsAppState = ctx.AssetRef<AppState>(j, "_animationsAppState");
  _firstAppState = ctx.OptionalAssetRef<AppState>(j, "_firstAppState");
  _familyIdx = ctx.Optional<int>(j, "_familyIdx", _familyIdx);
  _productIdx = ctx.Optional<int>(j, "_productIdx", _productIdx);
  _placement.distance = ctx.Optional<float>(j, "_placementDistance", _placement.distance);
  _placement.mountHeight = ctx.Optional<float>(j, "_placementMountHeight", _placement.mountHeight);
}

// Covers the references into the node tree; the AppState references are assets and stay as loaded.
void DebugUI::Remap(platform::Remapper& r) {
  r(_stateName);
  r(_animationTitle);
  r(_animationSlider);
  r(_productsContainer);
  r(_sizesContainer);
  r(_colorsContainer);
  r(_animationsContainer);
}

void DebugUI::Inject(platform::Container& c) {
  // The AR camera is there when the AR group was loaded first; otherwise set-up finds it.
  _sessionCamera = c.TryResolve<platform::Camera>();
  c.Resolve(scenes_);
  // Each of these three may be null: without touch input the gestures do nothing, without
  // localization the raw terms are shown, and without a start choice the panel's own indexes
  // apply.
  touch_ = c.TryResolve<platform::TouchInput>();
  localization_ = c.TryResolve<platform::Localization>();
  start_ = c.TryResolve<StartChoice>();
}

void DebugUI::Start() {
  platform::UiOperations ops;
  // HandleStateChange and LabelControls look buttons up by some of these same strings, so renaming
  // an operation means changing it there too.
  ops.OnValue("OnChangeHorizontalScale", [this](float v) { OnChangeHorizontalScale(v); })
      .OnValue("OnChangeVerticalScale", [this](float v) { OnChangeVerticalScale(v); })
      .OnValue("OnSetProduct", [this](float v) { OnSetProduct(Index(v)); })
      .OnValue("OnChangeColorScheme", [this](float v) { OnChangeColorScheme(Index(v)); })
      .OnValue("OnChangeDepth", [this](float v) { OnChangeDepth(v); })
      .OnValue("OnChangeAnimation", [this](float v) { OnChangeAnimation(v); })
      .On("OnShowProducts", [this] { OnShowGroup(_productsAppState); })
      .On("OnShowSizes", [this] { OnShowGroup(_sizesAppState); })
      .On("OnShowColors", [this] { OnShowGroup(_colorsAppState); })
      .On("OnShowAnimations", [this] { OnShowGroup(_animationsAppState); });
  ops.Bind(*node(), subscriptions_);
  for (platform::Node* group : {_productsContainer, _sizesContainer, _colorsContainer, _animationsContainer})
    group->SetActive(false);

  if (scenes_->IsLoaded(kARGroup)) {
    SetUp();
    return;
  }
  // Subscribed before the load is requested, so a load that finishes within the call is still
  // heard.
  sceneWait_ += scenes_->sceneLoaded.Subscribe(this, &DebugUI::HandleSceneLoaded);
  scenes_->LoadAdditive(kARGroup);
}

void DebugUI::HandleSceneLoaded(const std::string&) {
  // The name in the event is ignored. If another group was the one loaded, the subscription stays
  // and the wait goes on.
  if (!scenes_->IsLoaded(kARGroup)) return;
  sceneWait_.Clear();
  // On the panel's own frame step, so that a failure is the panel's, not the AR group's loading.
  setUpDue_ = true;
}

void DebugUI::SetUp() {
  platform::Node* ar = world()->GroupRoot(kARGroup);
  _appController = &ComponentOfNodeNamed<AppController>(ar, "AppController");
  subscriptions_ += _appController->didChangeState.Subscribe(this, &DebugUI::HandleStateChange);
  // Shows a state that was already current before the subscription above.
  if (const AppState* s = _appController->currentAppState()) _stateName->SetText(s->stateName());
  _productController = &ComponentOfNodeNamed<ProductController>(ar, "ProductController");
  if (!_sessionCamera)
    if (platform::Container* c = platform::Registry::Get().FindContainer(kARGroup))
      _sessionCamera = c->TryResolve<platform::Camera>();

  // A product to work on, standing where the camera sees it.
  const int family = start_ && start_->familyIdx ? *start_->familyIdx : _familyIdx;
  // The start choice overrides each index separately: a family given without a product is paired
  // with the panel's own _productIdx.
  const int product = start_ && start_->productIdx ? *start_->productIdx : _productIdx;
  // The family goes first, because the product index counts within the selected family.
  _productController->SetSelectedFamilyIdx(family);
  _productController->SetSelectedProductIdx(product);
  if (_sessionCamera) _placement.Apply(*_productController, *_sessionCamera);
  _productController->SetVisible(true);
  // Read after the placement, so that depth changes start from where the product really stands.
  _zeroDepthPosition = _productController->position();
  LabelControls();
}

void DebugUI::OnDestroy() {
  // The panel can be destroyed while it still waits for the group, so the wait is cleared along
  // with the button and state subscriptions.
  sceneWait_.Clear();
  subscriptions_.Clear();
}

void DebugUI::HandleStateChange(const AppState* state) {
  _stateName->SetText(state ? state->stateName() : "");
  // At most the container of the new state stays visible; a state that belongs to none of the tabs
  // hides them all.
  _productsContainer->SetActive(state == _productsAppState);
  _sizesContainer->SetActive(state == _sizesAppState);
  _colorsContainer->SetActive(state == _colorsAppState);
  _animationsContainer->SetActive(state == _animationsAppState);
  // The tab of the current group is dimmed.
  const std::pair<const char*, const AppState*> tabs[] = {{"OnShowProducts", _productsAppState},
                                                          {"OnShowSizes", _sizesAppState},
                                                          {"OnShowColors", _colorsAppState},
                                                          {"OnShowAnimations", _animationsAppState}};
  for (auto* b : node()->GetComponentsInChildren<platform::Button>(true))
    for (const auto& [operation, its] : tabs)
      if (b->operation == operation) b->SetInteractable(state != its);
  _isScalingProduct = state == _sizesAppState;
  // The depth set before stays part of the position, so the depth-0 point is behind it.
  if (state == _sizesAppState && _productController && _productController->product())
    _zeroDepthPosition = _productController->position() - _productController->transform()->forward() * _depth;
  LabelControls();
}

void DebugUI::OnShowGroup(const AppState* state) {
  // Only requests the state. Containers and tabs change when the event comes back through
  // HandleStateChange, and before set-up a tab press does nothing.
  if (_appController) _appController->ChangeState(state);
}

// The model buttons show the family's titles, the colour buttons this product's scheme names
// (a button past the end hides; the current choice is dimmed), the movement slider its
// movement's title.
void DebugUI::LabelControls() {
  if (!_productController || !_productController->product()) return;
  const auto label = [this](platform::Button& b, bool shown, const std::string& term) {
    b.node()->SetActive(shown);
    // A hidden button leaves here, so the empty term passed for it is never translated.
    if (!shown) return;
    if (auto* text = b.node()->GetComponentInChildren<platform::Text>(true))
      text->SetText(localization_ ? localization_->Translate(term) : term);
  };
  ProductController& pc = *_productController;
  for (auto* b : _productsContainer->GetComponentsInChildren<platform::Button>(true)) {
    if (b->operation != "OnSetProduct") continue;
    const int idx = Index(b->argument);
    const bool shown = idx >= 0 && idx < pc.productsCount();
    // In a family of 3, a button with argument 3 hides, and its title is not looked up because the
    // index would be out of range.
    label(*b, shown, shown ? pc.GetProductTitle(idx) : std::string());
    b->SetInteractable(idx != pc.selectedProductIdx());
  }
  // A product without colour sets counts as 0 schemes: every colour button hides and set 0 is
  // never read.
  const int schemes = pc.colorSchemesSetsCount() > 0 ? static_cast<int>(pc.GetColorSchemes(0).size()) : 0;
  for (auto* b : _colorsContainer->GetComponentsInChildren<platform::Button>(true)) {
    if (b->operation != "OnChangeColorScheme") continue;
    const int idx = Index(b->argument);
    const bool shown = idx >= 0 && idx < schemes;
    label(*b, shown, shown ? pc.GetColorSchemes(0)[static_cast<size_t>(idx)]->schemeName() : std::string());
    // Testing !shown first keeps the selected index of set 0 from being asked for when there is no
    // such set.
    b->SetInteractable(!shown || idx != pc.GetSelectedColorSchemeIdxOfSet(0));
  }
  if (pc.animationsCount() > 0) {
    const AnimationIdentifier* first = pc.animationIdentifiers()[0];
    if (_animationTitle)
      _animationTitle->SetText(localization_ ? localization_->Translate(first->title()) : first->title());
    // Set without notifying, as relabelling should only display the movement's value and not count
    // as a change by the user.
    if (_animationSlider) _animationSlider->SetValueWithoutNotify(pc.GetAnimationValue(first));
  }
}

void DebugUI::Update() {
  if (setUpDue_) {
    // Cleared before the call, so a set-up that throws is not repeated on the next frame.
    setUpDue_ = false;
    SetUp();
  }
  // The AR group sets its initial state when it starts, after the set-up: open the panel then.
  if (!openedFirst_ && _appController && _appController->currentAppState()) {
    // Set even when no first state is configured, so the panel opens its state once and leaves
    // later changes alone.
    openedFirst_ = true;
    if (_firstAppState) _appController->ChangeState(_firstAppState);
  }
  if (_isScalingProduct) ApplyGestures();
}

void DebugUI::ApplyGestures() {
  if (!touch_ || !_sessionCamera || !_productController || !_productController->product()) return;
  ProductController& pc = *_productController;
  const auto fingers = touch_->GetFingers(true, true);
  if (fingers.size() >= 2) {
    // Side by side the fingers widen the product, one above the other they make it taller.
    const Vec2 v = fingers[0].screenPosition - fingers[1].screenPosition;
    Vec3 s = pc.scale();
    // Fingers 200 px apart across and 50 px up pick the width, so a pinch scale of 1.1 takes a
    // width scale of 1.0 to 1.1. Equal distances go to the height.
    s[std::abs(v.x) > std::abs(v.y) ? 0 : 1] *= platform::TouchInput::GetPinchScale(fingers);
    pc.SetScale(s);
    return;
  }
  if (fingers.size() != 1) return;
  const Vec2 delta = platform::TouchInput::GetScreenDelta(fingers);
  if (delta == Vec2(0.f)) return;
  // Along the wall (the product's right) and up or down with the finger, never off the wall.
  const Vec3 old = pc.position();
  // Only x and y are shifted; z goes back unchanged from the projection, so the finger's movement
  // is measured at the product's own depth.
  Vec3 screen = _sessionCamera->WorldToScreenPoint(old);
  screen.x += delta.x;
  screen.y += delta.y;
  const Vec3 t = _sessionCamera->ScreenToWorldPoint(screen);
  Vec3 right = pc.transform()->right();
  right.y = 0.f;
  // A right axis pointing straight up or down leaves no direction along the wall, and normalizing
  // it would divide by almost nothing.
  if (glm::length(right) < 1e-4f) return;
  right = glm::normalize(right);
  // The projection drops movement off the wall: with right (1, 0, 0) and t - old (0.2, 0.1, 0.3)
  // the product goes 0.2 sideways, 0.1 up through t.y, and the 0.3 is lost.
  Vec3 moved = old + right * glm::dot(t - old, right);
  moved.y = t.y;
  // Takes the depth back out of the dragged position, so the next depth change starts from here
  // instead of jumping to the old place.
  _zeroDepthPosition = moved - pc.transform()->forward() * _depth;
  pc.SetPosition(moved);
}

void DebugUI::OnChangeHorizontalScale(float addition) {
  if (_productController) AddToScale(*_productController, 0, addition);
}

void DebugUI::OnChangeVerticalScale(float addition) {
  if (_productController) AddToScale(*_productController, 1, addition);
}

void DebugUI::OnSetProduct(int idx) {
  if (!_productController) return;
  _productController->SetSelectedProductIdx(idx);
  // Another product brings its own scheme names and movement, and the dimmed model button moves.
  LabelControls();
}

void DebugUI::OnChangeColorScheme(int idx) {
  // Relabels only when the selection took effect, since otherwise the dimmed button has not
  // changed.
  if (_productController && SelectFirstSetScheme(*_productController, idx)) LabelControls();
}

void DebugUI::OnChangeDepth(float depth) {
  if (!_productController || !_productController->product()) return;
  _depth = depth;
  // The depth is absolute, not added up: from z 2 with forward (0, 0, 1), a depth of 0.5 gives z
  // 2.5 however often it is sent.
  _productController->SetPosition(_zeroDepthPosition + _productController->transform()->forward() * depth);
}

void DebugUI::OnChangeAnimation(float value) {
  // Index 0 is the same movement whose title and value LabelControls shows.
  if (_productController) AnimateNth(*_productController, 0, value);
}

}  // namespace parvel
