/*
 * Keeps the user's choices as plain values and pushes them into a replaceable product model, so a
 * freshly cloned model can be brought to the same state as the one it replaces. Selecting a
 * product index clones a template, starts it, and replays position, rotation, scale and movement
 * values on it. App state changes switch editing on and off, and while it is on each Update turns
 * touches into a drag, then a pinch, then a ground check. The position on the wall and the depth
 * in front of it are tracked separately, tied together by the model's forward direction.
 */
#include "product/product_controller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "analytics/analytics_tracking_controller.h"
#include "ar/ground_controller.h"
#include "ar/wall_controller.h"
#include "platform/ar/ar_plane_manager.h"
#include "platform/ar/ar_raycast_manager.h"
#include "platform/content/field_loader.h"
#include "platform/di/container.h"
#include "platform/input/touch_input.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/text/numbers.h"
#include "product/color_scheme.h"
#include "product/placement_surfaces.h"
#include "product/product.h"
#include "product/product_family.h"
#include "state/app_controller.h"
#include "state/app_state.h"

namespace parvel {

using platform::Vec2;
using platform::Vec3;

namespace {

// Reach of the drag ray in world units; a wall farther away counts as not hit.
constexpr float kWallRayLength = 1000.f;

// Log text with three decimals for each part, such as "(1.000, 2.500, 0.000)".
std::string VecText(const Vec3& v) {
  std::string text = "(";
  text += platform::FormatFixed(v.x, 3);
  text += ", ";
  text += platform::FormatFixed(v.y, 3);
  text += ", ";
  text += platform::FormatFixed(v.z, 3);
  text += ')';
  return text;
}

// Lets a concrete GroundController serve where the GroundPosition interface is expected. It holds
// a reference and asks for the position on every call, so it follows a moving ground, and the
// controller must outlive it.
class GroundControllerPosition final : public GroundPosition {
 public:
  explicit GroundControllerPosition(const GroundController& ground) : ground_(ground) {}
  Vec3 position() const override { return ground_.position(); }

 private:
  const GroundController& ground_;
};

// The same bridge for the wall: both end points are read live from the WallController, which must
// outlive this object.
class WallControllerPoints final : public WallPoints {
 public:
  explicit WallControllerPoints(const WallController& wall) : wall_(wall) {}
  Vec3 firstPointPosition() const override { return wall_.firstPointPosition(); }
  Vec3 secondPointPosition() const override { return wall_.secondPointPosition(); }

 private:
  const WallController& wall_;
};

}  // namespace

ProductController::ProductController() = default;
ProductController::~ProductController() = default;

void ProductController::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  platform::LoadFields(*this, data, ctx);
}

// The app controller and analytics go through Resolve, while the scene services go through
// TryResolve and may be null, so the methods that use them check first.
void ProductController::Inject(platform::Container& c) {
  c.Resolve(_appController);
  c.Resolve(_analyticsTrackingController);
  _sessionCamera = c.TryResolve<platform::Camera>();
  // A registered GroundPosition wins; only without one is the scene's GroundController wrapped.
  // The adapter is owned by this object because _groundController is a bare pointer into it. The
  // wall below follows the same pattern.
  _groundController = c.TryResolve<GroundPosition>();
  if (!_groundController) {
    if (auto* ground = c.TryResolve<GroundController>()) {
      groundAdapter_ = std::make_unique<GroundControllerPosition>(*ground);
      _groundController = groundAdapter_.get();
    }
  }
  _wallController = c.TryResolve<WallPoints>();
  if (!_wallController) {
    if (auto* wall = c.TryResolve<WallController>()) {
      wallAdapter_ = std::make_unique<WallControllerPoints>(*wall);
      _wallController = wallAdapter_.get();
    }
  }
  _planeManager = c.TryResolve<platform::ARPlaneManager>();
  _raycastManager = c.TryResolve<platform::ARRaycastManager>();
  _touchInput = c.TryResolve<platform::TouchInput>();
  _physics = c.TryResolve<platform::Physics>();
}

// Safe to call repeatedly: a non-empty subscription list means the handler is already attached, so
// Start followed by an enable does not make OnStateChanged run twice per change.
void ProductController::Subscribe() {
  if (!subscriptions_.empty() || !_appController) return;
  subscriptions_ += _appController->didChangeState.Subscribe(this, &ProductController::OnStateChanged);
}

void ProductController::Unsubscribe() {
  subscriptions_.Clear();
}

void ProductController::Start() {
  started_ = true;
  Subscribe();
  if (_physics) {
    try {
      // If the layer does not exist, wallMask_ stays 0, which DragStep treats as dragging switched
      // off; pinches and the ground check still work.
      wallMask_ = _physics->GetMask({"Wall"});
    } catch (const std::invalid_argument& e) {
      platform::LogLine(std::string("ProductController: no wall layer, drags stay off: ") + e.what());
    }
  }
}

void ProductController::OnEnable() {
  // The first subscription waits for Start; later enables pick it up again.
  if (started_) Subscribe();
}

void ProductController::OnDisable() {
  Unsubscribe();
}

void ProductController::OnDestroy() {
  Unsubscribe();
  DestroyProduct();
}

// --- catalogue and selection -------------------------------------------------------------

const ProductFamily& ProductController::selectedFamily() const {
  if (_selectedFamilyIdx < 0 || _selectedFamilyIdx >= static_cast<int>(_productFamilies.size()))
    throw std::out_of_range("no product family " + std::to_string(_selectedFamilyIdx));
  return *_productFamilies[static_cast<size_t>(_selectedFamilyIdx)];
}

// Changes the family only: the loaded model and _selectedProductIdx stay as they were.
// SetSelectedProductIdx has to follow before the title and type getters describe a chosen model of
// the new family.
void ProductController::SetSelectedFamilyIdx(int idx) {
  if (idx < 0 || idx >= static_cast<int>(_productFamilies.size()))
    throw std::out_of_range("no product family " + std::to_string(idx));
  _selectedFamilyIdx = idx;
  _analyticsTrackingController->trackSelectProductFamily(idx, selectedFamily().familyName());
}

// The index is checked before it is stored, so a bad one leaves both the selection and the model
// untouched. Choosing the current index again still rebuilds the model.
void ProductController::SetSelectedProductIdx(int idx) {
  const ProductFamily& family = selectedFamily();
  if (idx < 0 || idx >= family.productsCount())
    throw std::out_of_range("family " + family.familyName() + ": no product " + std::to_string(idx));
  _selectedProductIdx = idx;
  LoadProduct();
}

int ProductController::productsCount() const {
  return selectedFamily().productsCount();
}
const std::string& ProductController::selectedProductFamilyName() const {
  return selectedFamily().familyName();
}
const std::string& ProductController::selectedProductTitle() const {
  return selectedFamily().GetTitle(_selectedProductIdx);
}
const std::string& ProductController::selectedProductType() const {
  return selectedFamily().GetType(_selectedProductIdx);
}
const std::string& ProductController::GetProductIcon(int idx) const {
  return selectedFamily().GetIcon(idx);
}
const std::string& ProductController::GetProductTitle(int idx) const {
  return selectedFamily().GetTitle(idx);
}
const std::string& ProductController::GetProductType(int idx) const {
  return selectedFamily().GetType(idx);
}

// --- loading ------------------------------------------------------------------------------

void ProductController::DestroyProduct() {
  Product* p = _product.get();
  if (!p) return;
  // Dropped before the node is deactivated, so nothing the old model raises while going away is
  // relayed as a visibility change.
  productEvents_.Clear();
  platform::Node* n = p->node();
  _product = {};
  // Released nodes linger until the end of the frame; keep this one out of view and searches.
  n->SetActive(false);
  if (n->world()) n->world()->Release(n);
}

// Swaps the model for the selected one and replays the stored state on it. The order matters: the
// model must be started before it is scaled or animated, and the colour indices must exist before
// SetScale, which applies them.
void ProductController::LoadProduct() {
  // Looked up before the old model is destroyed, so a family index that throws leaves the current
  // product in place.
  const platform::Node& prefab = selectedFamily().GetPrefab(_selectedProductIdx);
  // With no previous product this stays false, so the first model loads hidden until SetVisible
  // shows it.
  bool wasActive = false;
  if (Product* old = _product.get()) {
    wasActive = old->node()->activeSelf();
    DestroyProduct();
  }

  std::unique_ptr<platform::Node> tree = prefab.CloneTree();
  // The product's parts are found among its active nodes, so it is set up active and only then
  // takes the visibility of the previous product.
  tree->SetActive(true);
  platform::Node* root = node()->AddChild(std::move(tree));
  Product* product = root->GetComponent<Product>();
  if (!product) throw std::runtime_error("product template " + prefab.name() + " has no Product");
  _product = product;
  product->SetSessionCamera(_sessionCamera);
  product->ManualStart();
  productEvents_ += product->didBecameVisible.Subscribe(this, &ProductController::RelayVisible);
  productEvents_ += product->didBecameInvisible.Subscribe(this, &ProductController::RelayInvisible);

  // Colour choices do not carry over, since another model may have other sets: each set starts at
  // scheme 0. The later UpdateColorSchemes calls read this list.
  _selectedColorSchemeIdxs.assign(static_cast<size_t>(product->colorSchemesSetsCount()), 0);

  SetPosition(_position);
  SetRotation(_rotation);
  // The scale carried over is limited to the new model's range here, and _scale then holds the
  // limited value.
  SetScale(_scale);
  for (const AnimationIdentifier* id : product->animationIdentifiers()) Animate(id, GetAnimationValue(id));
  product->ManualUpdate();
  root->SetActive(wasActive);
}

// --- placement state ------------------------------------------------------------------------

Product* ProductController::product() const {
  return _product.get();
}

platform::Node* ProductController::transform() const {
  Product* p = _product.get();
  return p ? p->node() : nullptr;
}

// Used by the queries that have no sensible answer without a model. The setters instead return
// quietly when none is loaded.
Product& ProductController::requireProduct() const {
  Product* p = _product.get();
  if (!p) throw std::logic_error("no product is loaded");
  return *p;
}

Vec3 ProductController::forward() const {
  Product* p = _product.get();
  return p ? p->node()->forward() : platform::math::kForward;
}

// Stores the position and derives the matching point at zero depth by stepping back along
// forward(). Both fields therefore move together, and the model's current rotation decides the
// direction of that step.
void ProductController::SetPosition(const Vec3& p) {
  Product* product = _product.get();
  if (!product) return;
  _position = p;
  _zeroDepthPosition = p - forward() * _depth;
  product->SetPosition(p);
  onInteractionWithProduct.Raise();
}

void ProductController::SetRotation(const platform::Quat& r) {
  Product* product = _product.get();
  if (!product) return;
  _rotation = r;
  product->node()->SetRotation(r);
}

void ProductController::SetScale(const Vec3& s) {
  Product* product = _product.get();
  if (!product) return;
  product->SetScale(s);
  // Read back rather than copied from the argument, because the model may have clamped it; later
  // size and pinch arithmetic starts from the scale really in effect.
  _scale = product->scale();
  UpdateColorSchemes();
  onInteractionWithProduct.Raise();
  // The top-pivot offset depends on the scale.
  product->SetPosition(_position);
}

// Moves the product along its forward direction from the zero-depth point. With that point at z =
// 2, forward along +z and depth 0.1, the product goes to z = 2.1. _depth is stored first because
// SetPosition subtracts it again, which brings the zero-depth point back to z = 2.
void ProductController::SetDepth(float depth) {
  if (!_product.get()) return;
  _depth = depth;
  SetPosition(_zeroDepthPosition + forward() * depth);
}

// --- placement on the wall ---------------------------------------------------------------------

Vec3 ProductController::WallNormalTowardsCamera(const Vec3& along) const {
  if (!_sessionCamera) throw std::logic_error("no AR camera to face the product to");
  // The cross product is horizontal and square to the wall, but its side depends on the order of
  // the wall points. For a wall along +x it points to +z. With the camera at z = 3 and the product
  // at z = 0, the camera-to-product direction is -z, the angle is 180 degrees and the normal is
  // kept; with the camera at z = -3 the angle is 0 and it is flipped.
  Vec3 n = glm::cross(along, platform::math::kUp);
  const Vec3 toProduct = _position - _sessionCamera->node()->position();
  if (platform::math::Angle(toProduct, n) < 90.f) n = -n;
  return n;
}

// Centres the product between the two wall points, stretches it to the wall's length and turns it
// towards the camera. Without a product it does nothing; with a product but no wall it throws.
void ProductController::PlaceProductOnWallAuto(float height) {
  Product* product = _product.get();
  if (!product) return;
  if (!_wallController) throw std::logic_error("no wall to place the product on");
  const Vec3 a = _wallController->firstPointPosition();
  const Vec3 b = _wallController->secondPointPosition();
  const Vec3 m = (a + b) * 0.5f;

  if (_selectedFamilyIdx == 2) {
    // Pergolas stand on the ground: their height is the measured one.
    const Vec3 s = product->scale();
    // Size is box size times scale, so multiplying by height over current height lands on the
    // measured height: a 2.5 m model at scale 1 with height 3 gets scale 1.2, unless the model's
    // range limits it. _scale catches up in the SetScale call below.
    product->SetScale(Vec3(s.x, s.y * height / product->size().y, s.z));
  }
  SetVisible(true);
  SetPosition(Vec3(m.x, m.y + height, m.z));

  const float length = glm::distance(a, b);
  platform::LogLine("distance: " + platform::FormatFixed(length, 3));
  platform::LogLine("_product.size.: " + VecText(product->size()));
  platform::LogLine("_product.scale.x: " + platform::FormatFixed(product->scale().x, 3));
  // Read again from the model so that a height changed above is passed on and not overwritten by
  // an older value.
  const Vec3 s = product->scale();
  // Points 3 m apart and a default width of 1.5 m ask for an x scale of 2; the model's range may
  // limit the result.
  SetScale(Vec3(length / product->DefaultWidth(), s.y, s.z));
  platform::LogLine("_product.scale.x result: " + VecText(_scale));

  // Comes after SetPosition because the normal's side is judged from _position, which must already
  // be the new spot.
  SetRotation(platform::math::LookRotation(WallNormalTowardsCamera(a - b), platform::math::kUp));
  // Runs last, as the lower edge of the box is known only once scale, position and rotation are
  // final.
  StickOnGroundCheck();
}

// Follows a moved wall point while keeping the product's share of the wall's length and its
// height. h is a fraction from first to second: with x going from 1 to 5 and h = 0.25, the product
// lands at x = 2 before depth is added.
void ProductController::RealignProductByWall(const Vec3& first, const Vec3& second, float h) {
  if (!_product.get()) return;
  const Vec3 d = second - first;
  SetRotation(platform::math::LookRotation(WallNormalTowardsCamera(d), platform::math::kUp));
  const Vec3 p = first + d * h;
  // The rotation above has to be set first, since forward() reads it from the node. SetPosition
  // subtracts the same depth step, which leaves the zero-depth point on the line between the wall
  // points.
  SetPosition(Vec3(p.x, _position.y, p.z) + forward() * _depth);
}

void ProductController::StickOnGroundCheck() {
  Product* product = _product.get();
  if (!product) return;
  const float g = _groundController ? _groundController->position().y : 0.f;
  // Positive when the box reaches under the ground: ground at 0 and lower edge at -0.2 give 0.2, a
  // lift. A negative value is a gap, which only products that stick to the ground close by moving
  // down. Without a ground controller the ground is taken as y = 0.
  const float below = g - product->rotatedMin().y;
  // A product hung from its top (a tall blind on a low wall) is lifted rather than sunk into the
  // ground; one that stands on the ground always meets it.
  if (product->isStickToGround() || below > 0.f)
    SetPosition(Vec3(_position.x, _position.y + below, _position.z));
}

// --- visibility and state ------------------------------------------------------------------------

bool ProductController::isVisible() const {
  Product* p = _product.get();
  return p && p->node()->activeInHierarchy();
}

void ProductController::SetVisible(bool visible) {
  Product* p = _product.get();
  if (!p) return;
  const bool wasShown = p->node()->activeInHierarchy();
  p->node()->SetActive(visible);
  // Replayed only on a real change from hidden to shown. Activity is read again because an
  // inactive parent can keep the product hidden even after SetActive(true).
  if (!wasShown && p->node()->activeInHierarchy()) ApplyMovementsAndColors();
}

void ProductController::ApplyMovementsAndColors() {
  // Parts are found among the active nodes only, so what was chosen while the product was
  // hidden reaches them when it shows again.
  Product* p = _product.get();
  if (!p) return;
  for (const AnimationIdentifier* id : p->animationIdentifiers()) p->Animate(id, GetAnimationValue(id));
  UpdateColorSchemes();
}

bool ProductController::isInFrustum() const {
  return requireProduct().isInFrustum();
}

// Transition states are skipped, so the editing flag keeps its value until the app settles in a
// new state. This handler only ever hides the product; showing it again takes a SetVisible call.
void ProductController::OnStateChanged(const AppState* state) {
  if (!state || state->IsTransitionState()) return;
  _isEditingProduct = state == _editAppState;
  if (std::find(_hideProductStates.begin(), _hideProductStates.end(), state) != _hideProductStates.end())
    SetVisible(false);
}

// Returns the choices and placement to their starting values. The family index is written
// directly, so no analytics event is sent, and the editing flag is left alone because it follows
// the app state.
void ProductController::Reset() {
  DestroyProduct();
  _selectedFamilyIdx = 0;
  _selectedProductIdx = -1;
  _scale = Vec3(1.f);
  _typedSize = Vec3(0.f);
  _position = Vec3(0.f);
  _rotation = platform::math::Identity();
  _depth = 0.f;
  _zeroDepthPosition = Vec3(0.f);
  _selectedColorSchemeIdxs.clear();
  _animationValues.clear();
}

// --- colours ---------------------------------------------------------------------------------

int ProductController::colorSchemesSetsCount() const {
  return requireProduct().colorSchemesSetsCount();
}

const std::vector<const ColorScheme*>& ProductController::GetColorSchemes(int setIdx) const {
  return requireProduct().GetColorSchemes(setIdx);
}

const std::string& ProductController::GetColorSchemesSetName(int setIdx) const {
  return requireProduct().GetColorSchemesSetName(setIdx);
}

void ProductController::SelectColorSchemeOfSet(int idx, int setIdx) {
  Product* p = _product.get();
  if (!p) return;
  // Both lookups are done before the choice is stored or applied. A negative index turns into a
  // huge unsigned one, which at() rejects with an exception.
  const ColorScheme* scheme = p->GetColorSchemes(setIdx).at(static_cast<size_t>(idx));
  _selectedColorSchemeIdxs.at(static_cast<size_t>(setIdx)) = idx;
  p->ApplyColorScheme(scheme, setIdx);
}

int ProductController::GetSelectedColorSchemeIdxOfSet(int setIdx) const {
  return _selectedColorSchemeIdxs.at(static_cast<size_t>(setIdx));
}

const std::string& ProductController::GetSelectedColorSchemeNameOfSet(int setIdx) const {
  const int idx = GetSelectedColorSchemeIdxOfSet(setIdx);
  return requireProduct().GetColorSchemes(setIdx).at(static_cast<size_t>(idx))->schemeName();
}

void ProductController::UpdateColorSchemes() {
  Product* p = _product.get();
  if (!p) return;
  // The shorter of the two counts limits the loop, so an empty index list applies nothing rather
  // than reading past its end.
  const int sets = std::min(p->colorSchemesSetsCount(), static_cast<int>(_selectedColorSchemeIdxs.size()));
  for (int k = 0; k < sets; ++k) {
    const auto& schemes = p->GetColorSchemes(k);
    p->ApplyColorScheme(schemes.at(static_cast<size_t>(_selectedColorSchemeIdxs[static_cast<size_t>(k)])), k);
  }
}

// --- movements ---------------------------------------------------------------------------------

const std::vector<const AnimationIdentifier*>& ProductController::animationIdentifiers() const {
  return requireProduct().animationIdentifiers();
}

int ProductController::animationsCount() const {
  return static_cast<int>(animationIdentifiers().size());
}

void ProductController::Animate(const AnimationIdentifier* identifier, float value) {
  // Stored even without a product, so the value waits for the next model that uses the same
  // identifier; LoadProduct replays it.
  _animationValues[identifier] = value;
  Product* p = _product.get();
  if (!p) return;
  p->Animate(identifier, value);
  UpdateColorSchemes();
}

float ProductController::GetAnimationValue(const AnimationIdentifier* identifier) const {
  auto it = _animationValues.find(identifier);
  // A movement that was never set reads as 1, and looking it up adds no entry to the map.
  return it == _animationValues.end() ? 1.f : it->second;
}

// --- size queries --------------------------------------------------------------------------------

Vec3 ProductController::size() const {
  return requireProduct().size();
}
Vec3 ProductController::MinSize() const {
  return requireProduct().MinSize();
}
Vec3 ProductController::MaxSize() const {
  return requireProduct().MaxSize();
}
platform::Bounds ProductController::Bounds() const {
  return requireProduct().bounds();
}
float ProductController::DefaultDepth() const {
  return requireProduct().DefaultDepth();
}

bool ProductController::SetSize(int axis, float metres) {
  if (axis < 0 || axis > 2) throw std::out_of_range("size axis " + std::to_string(axis));
  Product& product = requireProduct();
  const float current = product.size()[axis];
  // Written as negated comparisons so that NaN is refused along with zero and negative values. A
  // current size of zero would make the ratio below a division by zero.
  if (!(metres > 0.f) || !(current > 0.f)) return false;
  const float target = std::clamp(metres, product.MinSize()[axis], product.MaxSize()[axis]);
  Vec3 s = _scale;
  // Size grows in step with scale, so the ratio of sizes is the ratio of scales. Asking for 5 m on
  // a 2 m axis with a 4 m maximum gives target 4 and doubles the scale.
  s[axis] *= target / current;
  SetScale(s);
  return true;
}

void ProductController::SetTypedSize(int axis, float metres) {
  // Records the size the product actually took, not the request: 5 m typed against a 4 m maximum
  // is remembered as 4, so IsSizeTyped can still match it. A refused value leaves the earlier
  // record alone.
  if (SetSize(axis, metres)) _typedSize[axis] = size()[axis];
}

bool ProductController::IsSizeTyped(int axis) const {
  // Zero marks an axis that was never typed. Gestures do not clear the record; the comparison
  // below alone decides, so an axis that returns to its typed size reads as typed again.
  if (axis < 0 || axis > 2 || !_product || _typedSize[axis] <= 0.f) return false;
  // Within half a millimetre: the read-outs round to centimetres.
  return std::fabs(_product->size()[axis] - _typedSize[axis]) < 0.0005f;
}

// --- gestures ----------------------------------------------------------------------------------

void ProductController::Update() {
  if (!_product.get()) return;
  if (!_isEditingProduct) return;
  if (_touchInput) {
    const auto fingers = _touchInput->GetFingers(true, true);
    DragStep(fingers);
    PinchStep(fingers);
  }
  // Comes after the gestures, so a drag or pinch that pushes the product into the ground is
  // corrected in the same frame. It runs even with no fingers down.
  StickOnGroundCheck();
}

void ProductController::DragStep(const std::vector<platform::Finger>& fingers) {
  if (fingers.empty() || !_sessionCamera || !_physics || !wallMask_) return;
  const Vec2 delta = platform::TouchInput::GetScreenDelta(fingers);
  if (delta == Vec2(0.f)) return;
  // Starts from the zero-depth point because the ray has to meet the wall itself; the depth is
  // added back after the hit. Starting from _position would mistake the depth's offset on the
  // screen for finger movement.
  const Vec3 screen = _sessionCamera->WorldToScreenPoint(_zeroDepthPosition);
  // Turns pixels into a fraction of the view: a point at x = 400 dragged by 50 on a 1000 pixel
  // wide view gives 0.45.
  const Vec2 viewport((screen.x + delta.x) / static_cast<float>(_sessionCamera->pixelWidth),
                      (screen.y + delta.y) / static_cast<float>(_sessionCamera->pixelHeight));
  platform::RaycastHit hit;
  if (!_physics->Raycast(_sessionCamera->ViewportPointToRay(viewport), hit, kWallRayLength, wallMask_))
    return;  // off the wall: the product stays where it was
  SetPosition(hit.point + forward() * _depth);
}

void ProductController::PinchStep(const std::vector<platform::Finger>& fingers) {
  // Lifting to fewer than two fingers ends the gesture and releases the chosen axis, so the next
  // pinch picks its direction afresh.
  if (fingers.size() < 2) {
    _gestureState = GestureState::noScale;
    return;
  }
  Vec3 s = _scale;
  const float pinch = platform::TouchInput::GetPinchScale(fingers);
  const Vec2 v = fingers[0].screenPosition - fingers[1].screenPosition;
  // The wider finger spread picks the axis: a gap of 200 by 50 pixels scales the width. Once
  // horizontal, the gesture stays so until a finger lifts, even if the fingers turn upright. A
  // vertical one is not held and turns horizontal when the gap becomes wider than it is tall.
  if (std::abs(v.x) > std::abs(v.y) || _gestureState == GestureState::horizontalScale) {
    _gestureState = GestureState::horizontalScale;
    s.x *= pinch;
  } else {
    _gestureState = GestureState::verticalScale;
    // Awnings keep their height.
    if (_selectedFamilyIdx != 1) s.y *= pinch;
  }
  SetScale(s);
}

}  // namespace parvel
