#pragma once
// Points at the placed product from the screen's edge while it is out of view: an indicator on
// the edge nearest to the product with an arrow turned toward it. Works only in the listed
// application states; elsewhere the indicator stays hidden.
#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace platform {
class Camera;
}  // namespace platform

namespace parvel {

class AppController;
class AppState;
class ProductVisibility;

class LostProduct : public platform::ComponentOf<LostProduct> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.NodeRef("_gfxContainer", _gfxContainer);
    v.Assets("_workingStates", _workingStates);
    v.ComponentRef("_rectTransform", _rectTransform);
    v.ComponentRef("_parentRectTransform", _parentRectTransform);
    v.ComponentRef("_arrowRectTransform", _arrowRectTransform);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool isWorking() const { return _isWorking; }

  // Where the indicator goes for a viewport point of the product (x, y across the view, z the
  // depth, negative behind the camera): its anchored position inside a parent of `parentSize`
  // for an indicator of `size`, and the arrow's turn in degrees (0 right, 90 up).
  struct Placement {
    platform::Vec2 anchoredPosition{0.f};
    float arrowDegrees = 0.f;
  };
  static Placement Place(platform::Vec3 viewport, platform::Vec2 parentSize, platform::Vec2 size);

  platform::Node* _gfxContainer = nullptr;
  std::vector<const AppState*> _workingStates;
  platform::RectTransform* _rectTransform = nullptr;
  platform::RectTransform* _parentRectTransform = nullptr;
  platform::RectTransform* _arrowRectTransform = nullptr;
  AppController* _appController = nullptr;
  ProductVisibility* _productController = nullptr;
  platform::Camera* _sessionCamera = nullptr;
  bool _isWorking = false;

 private:
  void OnStateChanged(const AppState* newState);
  void OnProductVisible();
  void OnProductInvisible();
  void SetShown(bool shown);
  // The services live in the AR group, which may end before this one.
  std::weak_ptr<void> productLife_;
  platform::Weak<platform::Camera> cameraLife_;
  platform::Subscriptions subscriptions_;
};

}  // namespace parvel
