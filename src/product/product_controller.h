#pragma once
// Owns the one product of the AR scene and the user's choices about it: family and model,
// colour scheme per set, value per movement, and the placement (position, rotation, scale,
// depth), which a newly loaded model takes over. Places the product on the wall, realigns it
// when a wall point moves, stands it on the ground, and while editing turns drags and pinches
// into moves along the wall and size changes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ar/product_selection.h"
#include "ar/product_visibility.h"
#include "platform/math/math.h"
#include "platform/render/mesh.h"
#include "platform/runtime/event.h"
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"

namespace platform {
class ARPlaneManager;
class ARRaycastManager;
class Camera;
struct Finger;
class Physics;
class TouchInput;
}  // namespace platform

namespace parvel {

class AnalyticsTrackingController;
class AnimationIdentifier;
class AppController;
class AppState;
class ColorScheme;
class GroundPosition;
class Product;
class ProductFamily;
class WallPoints;

class ProductController : public platform::ComponentOf<ProductController>,
                          public ProductSelection,
                          public ProductVisibility {
 public:
  enum class GestureState : int32_t { noScale = 0, horizontalScale = 1, verticalScale = 2, rotation = 3 };

  ProductController();
  // A copy keeps the authored fields only; services and the product belong to the live one.
  ~ProductController() override;
  template <typename V>
  void Fields(V& v) {
    v.OptionalAsset("_editAppState", _editAppState);
    v.Assets("_hideProductStates", _hideProductStates, false);
    v.Assets("_productFamilies", _productFamilies, false);
  }

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  // Catalogue and selection. Indices out of range are errors (std::out_of_range) and change nothing.
  int selectedFamilyIdx() const override { return _selectedFamilyIdx; }
  void SetSelectedFamilyIdx(int idx);
  int selectedProductIdx() const { return _selectedProductIdx; }
  void SetSelectedProductIdx(int idx);
  int productsCount() const;
  const std::string& selectedProductFamilyName() const;
  const std::string& selectedProductTitle() const;
  const std::string& selectedProductType() const;
  const std::string& GetProductIcon(int idx) const;
  const std::string& GetProductTitle(int idx) const;
  const std::string& GetProductType(int idx) const;
  const std::vector<const ProductFamily*>& productFamilies() const { return _productFamilies; }

  // Placement; the setters do nothing without a product.
  const platform::Vec3& position() const override { return _position; }
  std::weak_ptr<void> visibilityLifetime() const override { return lifetime(); }
  void SetPosition(const platform::Vec3& p);
  const platform::Quat& rotation() const { return _rotation; }
  void SetRotation(const platform::Quat& r);
  const platform::Vec3& scale() const { return _scale; }
  void SetScale(const platform::Vec3& s);
  float depth() const { return _depth; }
  void SetDepth(float depth);
  const platform::Vec3& zeroDepthPosition() const { return _zeroDepthPosition; }
  void SetZeroDepthPosition(const platform::Vec3& p) { _zeroDepthPosition = p; }
  // The product model's root node, or none.
  platform::Node* transform() const;
  Product* product() const;

  // Placement on the wall.
  void PlaceProductOnWallAuto(float height);
  void RealignProductByWall(const platform::Vec3& firstWallPointPosition,
                            const platform::Vec3& secondWallPointPosition, float horizontalProductPosition);
  void StickOnGroundCheck();

  // Visibility.
  bool isVisible() const;
  void SetVisible(bool visible);
  bool isInFrustum() const;

  void Reset();

  // Colours of the current product.
  int colorSchemesSetsCount() const;
  const std::vector<const ColorScheme*>& GetColorSchemes(int setIdx) const;
  const std::string& GetColorSchemesSetName(int setIdx) const;
  void SelectColorSchemeOfSet(int idx, int setIdx);
  int GetSelectedColorSchemeIdxOfSet(int setIdx) const;
  const std::string& GetSelectedColorSchemeNameOfSet(int setIdx) const;

  // Movements; values are kept across product loads until Reset.
  const std::vector<const AnimationIdentifier*>& animationIdentifiers() const;
  int animationsCount() const;
  void Animate(const AnimationIdentifier* identifier, float value);
  float GetAnimationValue(const AnimationIdentifier* identifier) const;

  // Size queries of the current product (errors without one).
  platform::Vec3 size() const;
  platform::Vec3 MinSize() const;
  platform::Vec3 MaxSize() const;
  platform::Bounds Bounds() const;
  float DefaultDepth() const;
  // A size the customer typed for one axis (0 width, 1 height, 2 depth), in metres: the product
  // takes it within the model's range. The axis reads as typed while the product keeps that size;
  // a gesture, a slider or another model that changes it makes it measured again.
  void SetTypedSize(int axis, float metres);
  // The same without marking it typed (a kept design's measured size); false when nothing changed.
  bool SetSize(int axis, float metres);
  bool IsSizeTyped(int axis) const;

  GestureState gestureState() const { return _gestureState; }
  bool isEditingProduct() const { return _isEditingProduct; }

  // didProductBecameVisible and didProductBecameInvisible come with ProductVisibility.
  platform::Event<ProductController> onInteractionWithProduct;

  // Authored.
  const AppState* _editAppState = nullptr;
  std::vector<const AppState*> _hideProductStates;
  std::vector<const ProductFamily*> _productFamilies;

  // Injected.
  AppController* _appController = nullptr;
  platform::Camera* _sessionCamera = nullptr;
  GroundPosition* _groundController = nullptr;
  platform::ARPlaneManager* _planeManager = nullptr;
  platform::ARRaycastManager* _raycastManager = nullptr;
  AnalyticsTrackingController* _analyticsTrackingController = nullptr;
  WallPoints* _wallController = nullptr;
  platform::TouchInput* _touchInput = nullptr;
  platform::Physics* _physics = nullptr;

 private:
  void LoadProduct();
  void DestroyProduct();
  void UpdateColorSchemes();
  void ApplyMovementsAndColors();
  void DragStep(const std::vector<platform::Finger>& fingers);
  void PinchStep(const std::vector<platform::Finger>& fingers);
  void OnStateChanged(const AppState* state);
  void RelayVisible() { NotifyVisible(); }
  void RelayInvisible() { NotifyInvisible(); }
  void Subscribe();
  void Unsubscribe();
  // The wall's horizontal normal on the camera's side.
  platform::Vec3 WallNormalTowardsCamera(const platform::Vec3& along) const;
  const ProductFamily& selectedFamily() const;
  Product& requireProduct() const;
  platform::Vec3 forward() const;

  bool _isEditingProduct = false;
  GestureState _gestureState = GestureState::noScale;
  platform::Weak<Product> _product;
  int _selectedFamilyIdx = 0;
  int _selectedProductIdx = -1;
  platform::Vec3 _scale{1.f};
  platform::Vec3 _typedSize{0.f};
  platform::Vec3 _position{0.f};
  platform::Quat _rotation = platform::math::Identity();
  float _depth = 0.f;
  platform::Vec3 _zeroDepthPosition{0.f};
  std::vector<int> _selectedColorSchemeIdxs;  // empty: none
  std::map<const AnimationIdentifier*, float> _animationValues;

  std::unique_ptr<GroundPosition> groundAdapter_;  // over the scene's GroundController
  std::unique_ptr<WallPoints> wallAdapter_;        // over the scene's WallController
  uint32_t wallMask_ = 0;
  bool started_ = false;
  platform::Subscriptions subscriptions_;  // to the app's states while enabled
  platform::Subscriptions productEvents_;  // of the product shown
};

}  // namespace parvel
