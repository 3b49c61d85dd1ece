#pragma once
// The development panel: loads the AR group beside its own, then drives the product controller
// directly, without the release screens. One control group is shown per application state
// (models, sizes, colours, movements); in the sizes state the fingers pinch and drag the
// product.
#include <string>

#include "platform/math/math.h"
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"
#include "screens/debug_product_edits.h"

namespace platform {
class Camera;
class Localization;
class SceneManager;
class Slider;
class Text;
class TouchInput;
}  // namespace platform

namespace parvel {

class AppController;
class AppState;
class ProductController;
struct StartChoice;

class DebugUI : public platform::ComponentOf<DebugUI> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void Inject(platform::Container& c) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The panel's controls.
  void OnChangeHorizontalScale(float addition);
  void OnChangeVerticalScale(float addition);
  void OnSetProduct(int idx);
  void OnChangeColorScheme(int idx);
  void OnChangeDepth(float depth);
  void OnChangeAnimation(float value);
  // The state tabs: each enters the state of its control group.
  void OnShowGroup(const AppState* state);

  bool isSetUp() const { return _productController != nullptr; }
  bool isScalingProduct() const { return _isScalingProduct; }
  float depth() const { return _depth; }
  const platform::Vec3& zeroDepthPosition() const { return _zeroDepthPosition; }

  // Authored.
  platform::Text* _stateName = nullptr;
  // Optional: the movement slider and its title, kept to the product's first movement.
  platform::Text* _animationTitle = nullptr;
  platform::Slider* _animationSlider = nullptr;
  platform::Node* _productsContainer = nullptr;
  platform::Node* _sizesContainer = nullptr;
  platform::Node* _colorsContainer = nullptr;
  platform::Node* _animationsContainer = nullptr;
  const AppState* _productsAppState = nullptr;
  const AppState* _sizesAppState = nullptr;
  const AppState* _colorsAppState = nullptr;
  const AppState* _animationsAppState = nullptr;
  // Optional: the state the panel opens in once the AR group has taken its first one.
  const AppState* _firstAppState = nullptr;
  // The product shown first (the start choice may name another) and where it stands.
  int _familyIdx = 0;
  int _productIdx = 0;
  StandBeforeCamera _placement;

 private:
  void SetUp();
  void HandleSceneLoaded(const std::string& group);
  void HandleStateChange(const AppState* state);
  void ApplyGestures();
  void LabelControls();

  // Injected where the AR group is already there; found at set-up otherwise.
  platform::Camera* _sessionCamera = nullptr;
  AppController* _appController = nullptr;
  ProductController* _productController = nullptr;
  platform::SceneManager* scenes_ = nullptr;
  platform::TouchInput* touch_ = nullptr;
  platform::Localization* localization_ = nullptr;
  const StartChoice* start_ = nullptr;
  platform::Subscriptions sceneWait_;
  platform::Subscriptions subscriptions_;
  bool setUpDue_ = false;
  bool openedFirst_ = false;
  bool _isScalingProduct = false;
  platform::Vec3 _zeroDepthPosition{0.f};
  float _depth = 0.f;
};

}  // namespace parvel
