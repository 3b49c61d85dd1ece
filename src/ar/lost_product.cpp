/*
 * Shows and places an edge indicator for a product that has left the view. State changes decide
 * whether it works at all, the visibility events show and hide it, and Update moves it while it is
 * shown. Place does the geometry on plain values, without touching the scene.
 */
#include "ar/lost_product.h"

#include <algorithm>
#include <cmath>

#include "ar/product_visibility.h"
#include "platform/content/field_loader.h"
#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/ui/rect_transform.h"
#include "state/app_controller.h"

namespace parvel {

using platform::Vec2;
using platform::Vec3;

void LostProduct::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

void LostProduct::Inject(platform::Container& c) {
  _appController = c.TryResolve<AppController>();
  _productController = c.TryResolve<ProductVisibility>();
  _sessionCamera = c.TryResolve<platform::Camera>();
}

void LostProduct::Start() {
  if (_productController) productLife_ = _productController->visibilityLifetime();
  cameraLife_ = _sessionCamera;
  // Hidden before the check below, so it also stays hidden when a service is absent.
  SetShown(false);
  if (!_appController || !_productController || !_sessionCamera) {
    platform::LogLine(
        "LostProduct: no app controller, product controller or camera; the indicator stays hidden");
    return;
  }
  subscriptions_ += _appController->didChangeState.Subscribe(this, &LostProduct::OnStateChanged);
  subscriptions_ +=
      _productController->didProductBecameVisible.Subscribe(this, &LostProduct::OnProductVisible);
  subscriptions_ +=
      _productController->didProductBecameInvisible.Subscribe(this, &LostProduct::OnProductInvisible);
  // The subscription reports only later changes, so the current state is applied by hand.
  OnStateChanged(_appController->currentAppState());
}

void LostProduct::OnDestroy() {
  subscriptions_.Clear();
}

void LostProduct::OnStateChanged(const AppState* newState) {
  // A transition state keeps the previous answer, so the indicator does not flicker between two
  // working states.
  if (newState && newState->IsTransitionState()) return;
  _isWorking =
      newState && std::find(_workingStates.begin(), _workingStates.end(), newState) != _workingStates.end();
  if (!_isWorking) SetShown(false);
}

void LostProduct::OnProductVisible() {
  if (_isWorking) SetShown(false);
}

void LostProduct::OnProductInvisible() {
  if (!_isWorking || !_gfxContainer || _gfxContainer->activeSelf()) return;
  SetShown(true);
  // Placed at once, so that the first frame it is drawn it already points the right way.
  Update();
}

void LostProduct::SetShown(bool shown) {
  if (_gfxContainer) _gfxContainer->SetActive(shown);
}

// Example: viewport (0.25, 0.5, -1) mirrors to (0.75, 0.5), and dividing by 0.75 gives (1, 0.667).
// In a 1000 by 600 parent with a 100 by 100 indicator that is (1000, 400), moved in to (950, 400),
// with the arrow at about 18.4 degrees.
LostProduct::Placement LostProduct::Place(Vec3 viewport, Vec2 parentSize, Vec2 size) {
  float x = viewport.x, y = viewport.y;
  if (viewport.z < 0.f) {
    // Behind the camera the projection comes out mirrored: mirror it back and push it onto the
    // edge that the larger coordinate points at.
    const float mx = 1.f - x, my = 1.f - y;
    const float m = std::max({0.f, mx, my});
    if (m > 0.f) {
      x = mx / m;
      y = my / m;
    } else {
      x = 0.f;
      y = 0.f;
    }
  }
  Placement p;
  // The point is first held inside the view, then moved in by half the indicator's size so that
  // none of it is cut off.
  Vec2 at(std::clamp(x, 0.f, 1.f) * parentSize.x, std::clamp(y, 0.f, 1.f) * parentSize.y);
  const Vec2 half = size * 0.5f;
  if (at.x - half.x < 0.f)
    at.x = half.x;
  else if (at.x + half.x > parentSize.x)
    at.x = parentSize.x - half.x;
  if (at.y - half.y < 0.f)
    at.y = half.y;
  else if (at.y + half.y > parentSize.y)
    at.y = parentSize.y - half.y;
  p.anchoredPosition = at;
  // Uses the unclamped point, so the arrow keeps the product's true direction even when the
  // indicator is held at an edge.
  const Vec2 d(x - 0.5f, y - 0.5f);
  p.arrowDegrees = std::atan2(d.x, -d.y) * 57.29578f - 90.f;
  return p;
}

void LostProduct::Update() {
  if (!_isWorking || !_gfxContainer || !_gfxContainer->activeSelf()) return;
  platform::Camera* camera = cameraLife_.get();
  // The product controller is a raw pointer, so its lifetime must be checked before it is used
  // below.
  if (!camera || productLife_.expired() || !_rectTransform || !_parentRectTransform) return;
  const Vec3 viewport = camera->WorldToViewportPoint(_productController->position());
  const Placement p = Place(viewport, _parentRectTransform->size(), _rectTransform->size());
  _rectTransform->SetAnchoredPosition(p.anchoredPosition);
  if (_arrowRectTransform)
    _arrowRectTransform->node()->SetLocalRotation(platform::math::FromEuler(0.f, 0.f, p.arrowDegrees));
}

}  // namespace parvel
