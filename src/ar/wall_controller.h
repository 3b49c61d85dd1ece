#pragma once
// Builds the virtual wall: the first and then the second point follow the screen centre onto
// the tracked planes, the wall stands on the segment between them, and the height is measured
// by aiming at the wall. Which step runs is decided by the application state.
#include <optional>
#include <vector>

#include "platform/ar/ar_plane.h"
#include "platform/ar/ar_types.h"
#include "platform/math/geometry.h"
#include "platform/runtime/event.h"
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"

namespace platform {
class ARPlaneManager;
class ARRaycastManager;
class Camera;
class MeshRenderer;
class Physics;
class TouchInput;
struct Bounds;
}  // namespace platform

namespace parvel {

class AppController;
class AppState;
class GroundController;
class ProductSelection;
class ShadowRenderer;
class WallRenderer;

class WallController : public platform::ComponentOf<WallController> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.Template("_wallRendererPrefab", _wallRendererPrefab);
    v.Template("_shadowRendererPrefab", _shadowRendererPrefab);
    v.Asset("_placeFirstPointState", _placeFirstPointState);
    v.Asset("_placeSecondPointState", _placeSecondPointState);
    v.Asset("_editFirstPointState", _editFirstPointState);
    v.Asset("_editSecondPointState", _editSecondPointState);
    v.Asset("_placeProductHeightState", _placeProductHeightState);
    v.Assets("_showWallStates", _showWallStates, false);
    v.Assets("_showShadowsStates", _showShadowsStates, false);
  }

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  platform::Vec3 firstPointPosition() const;
  platform::Vec3 secondPointPosition() const;
  float GetHeight() const;
  bool isFirstPointInView() const;
  bool isSecondPointInView() const;
  // Hides the wall renderer's parts and sets its height to 0.
  void Reset();
  // Drags a point marker (the first or the second) by the current one-finger movement.
  void ChangeWallPointByGestures(platform::Node* point);
  // A wall known beforehand (marked on a photo): the steps that aim at the ground and the wall
  // put the points and the height there instead of where the screen's centre hits.
  void SetMarkedWall(const platform::Vec3& first, const platform::Vec3& second, float height);
  void ClearMarkedWall() { marked_.reset(); }
  bool hasMarkedWall() const { return marked_.has_value(); }

  WallRenderer* wallInstance() const { return _wallInstance; }
  ShadowRenderer* shadowInstance() const { return _shadowInstance; }

  platform::Event<WallController, platform::Vec3, platform::Vec3> didChangeWallPoints;

  // Configuration.
  const platform::Node* _wallRendererPrefab = nullptr;
  const platform::Node* _shadowRendererPrefab = nullptr;
  const AppState* _placeFirstPointState = nullptr;
  const AppState* _placeSecondPointState = nullptr;
  const AppState* _editFirstPointState = nullptr;
  const AppState* _editSecondPointState = nullptr;
  const AppState* _placeProductHeightState = nullptr;
  std::vector<const AppState*> _showWallStates;
  std::vector<const AppState*> _showShadowsStates;
  // Injected.
  platform::Camera* _sessionCamera = nullptr;
  AppController* _appController = nullptr;
  platform::ARRaycastManager* _arRaycastManager = nullptr;
  platform::ARPlaneManager* _arPlaneManager = nullptr;
  GroundController* _groundController = nullptr;
  ProductSelection* _productController = nullptr;  // none: the family counts as 0
  platform::Physics* _physics = nullptr;
  platform::TouchInput* _touchInput = nullptr;

  // Beyond this distance (metres) an AR hit does not move the first point.
  static constexpr float kMaxHitDistance = 20.f;
  static constexpr float kHeightRayLength = 1000.f;

 private:
  void OnStateChanged(const AppState* state);
  void ApplyVisibility(const AppState* state);
  void PlacePoint(platform::Node* marker, bool heightLocked);
  void IntersectWithPlane(platform::Node* marker, const platform::Ray& ray);
  void MeasureHeight();
  void FollowShadow();
  bool PointInView(const platform::MeshRenderer* renderer, const platform::Node* marker) const;
  platform::Node* firstPoint() const;
  platform::Node* secondPoint() const;

  WallRenderer* _wallInstance = nullptr;
  ShadowRenderer* _shadowInstance = nullptr;
  std::vector<platform::ARRaycastHit> s_Hits;  // reused for every AR ray cast
  platform::Weak<platform::ARPlane> _lastPlaneHit;
  platform::MeshRenderer* _firstPointRenderer = nullptr;
  platform::MeshRenderer* _secondPointRenderer = nullptr;
  uint32_t wallMask_ = 0;
  platform::Subscriptions subscriptions_;
  struct MarkedWall {
    platform::Vec3 first;
    platform::Vec3 second;
    float height;
  };
  std::optional<MarkedWall> marked_;
};

}  // namespace parvel
