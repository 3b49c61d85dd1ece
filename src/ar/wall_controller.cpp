/*
 * Runs the steps that place a wall in AR. Each frame the current application state selects at most
 * one step: aim the first point, aim the second, drag either one, or measure the height. The
 * markers belong to a cloned WallRenderer, which redraws its line, body and label from them. The
 * plane hit while aiming the first point is remembered and reused for the second point and for
 * drags. State changes arrive through a subscription and switch parts on or off. Inject has to
 * come before Start, which uses the resolved services.
 */
#include "ar/wall_controller.h"

#include <algorithm>

#include "ar/ground_controller.h"
#include "ar/product_selection.h"
#include "ar/shadow_renderer.h"
#include "ar/wall_renderer.h"
#include "platform/ar/ar_plane_manager.h"
#include "platform/ar/ar_raycast_manager.h"
#include "platform/content/field_loader.h"
#include "platform/di/container.h"
#include "platform/input/touch_input.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderers.h"
#include "platform/runtime/world.h"
#include "state/app_controller.h"

namespace parvel {

using platform::Node;
using platform::Vec3;

namespace {
// States are compared by address, so one matches only when the list holds the very same object.
bool Contains(const std::vector<const AppState*>& list, const AppState* s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}
}  // namespace

void WallController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

void WallController::Inject(platform::Container& c) {
  _sessionCamera = c.TryResolve<platform::Camera>();
  _appController = c.TryResolve<AppController>();
  _arRaycastManager = c.TryResolve<platform::ARRaycastManager>();
  _arPlaneManager = c.TryResolve<platform::ARPlaneManager>();
  _groundController = c.TryResolve<GroundController>();
  _productController = c.TryResolve<ProductSelection>();
  _physics = c.TryResolve<platform::Physics>();
  _touchInput = c.TryResolve<platform::TouchInput>();
}

void WallController::Start() {
  if (_physics) {
    try {
      // If the layer lookup throws, wallMask_ stays 0 and MeasureHeight skips its ray cast; the
      // height of a marked wall still gets through.
      wallMask_ = _physics->GetMask({"Wall"});
    } catch (const std::invalid_argument& e) {
      platform::LogLine(std::string("WallController: ") + e.what());
    }
  }
  if (_wallRendererPrefab) {
    Node* n = node()->AddChild(_wallRendererPrefab->CloneTree());
    n->SetActive(true);
    _wallInstance = n->GetComponent<WallRenderer>();
    if (!_wallInstance) platform::LogLine("WallController: the wall renderer template has no WallRenderer");
  }
  if (_wallInstance) {
    // The renderer's look follows the same states as the points unless it names its own.
    WallRenderer& w = *_wallInstance;
    if (!w._placeFirstPointState) w._placeFirstPointState = _placeFirstPointState;
    if (!w._placeSecondPointState) w._placeSecondPointState = _placeSecondPointState;
    if (!w._editFirstPointState) w._editFirstPointState = _editFirstPointState;
    if (!w._editSecondPointState) w._editSecondPointState = _editSecondPointState;
    w.HideAll();
  }
  if (_shadowRendererPrefab) {
    auto tree = _shadowRendererPrefab->CloneTree();
    // Switched off before it joins the scene, so no shadow shows until ApplyVisibility meets a
    // state from _showShadowsStates.
    tree->SetActive(false);
    _shadowInstance = node()->AddChild(std::move(tree))->GetComponent<ShadowRenderer>();
  }
  if (_appController) {
    // The subscription brings later changes, so the state already in force is applied by hand
    // first.
    ApplyVisibility(_appController->currentAppState());
    subscriptions_ += _appController->didChangeState.Subscribe(this, &WallController::OnStateChanged);
  }
  // Looked up only now because firstPoint() and secondPoint() go through the wall instance made
  // above. Without a renderer the pointer is null and PointInView uses a small box instead.
  if (Node* p = firstPoint()) _firstPointRenderer = p->GetComponentInChildren<platform::MeshRenderer>(true);
  if (Node* p = secondPoint()) _secondPointRenderer = p->GetComponentInChildren<platform::MeshRenderer>(true);
}

void WallController::OnDestroy() {
  subscriptions_.Clear();
  if (_wallInstance && world()) world()->Release(_wallInstance->node());
}

Node* WallController::firstPoint() const {
  return _wallInstance ? _wallInstance->firstPoint() : nullptr;
}
Node* WallController::secondPoint() const {
  return _wallInstance ? _wallInstance->secondPoint() : nullptr;
}

Vec3 WallController::firstPointPosition() const {
  return firstPoint() ? firstPoint()->position() : Vec3(0.f);
}
Vec3 WallController::secondPointPosition() const {
  return secondPoint() ? secondPoint()->position() : Vec3(0.f);
}
float WallController::GetHeight() const {
  return _wallInstance ? _wallInstance->height() : 0.f;
}

// A marked wall survives this: only ClearMarkedWall drops it, so the placing steps keep using it.
void WallController::Reset() {
  if (_wallInstance) _wallInstance->HideAll();
}

// The renderer's own update comes last and has the final word on which markers are active. With a
// null state ApplyVisibility does nothing, while the renderer takes its default look.
void WallController::OnStateChanged(const AppState* s) {
  if (s && s == _placeFirstPointState) {
    if (Node* p = firstPoint()) p->SetActive(true);
    if (Node* p = secondPoint()) p->SetActive(false);
    if (_wallInstance) {
      if (Node* w = _wallInstance->wall()) w->SetActive(false);
      if (auto* l = _wallInstance->lineRenderer()) l->SetEnabled(false);
    }
    // Forgets the plane of an earlier placement, so that the second point cannot be put on it by
    // mistake.
    _lastPlaneHit = {};
  } else if (s && s == _placeSecondPointState) {
    if (Node* p = secondPoint()) p->SetActive(true);
    if (_wallInstance) {
      if (auto* l = _wallInstance->lineRenderer()) l->SetEnabled(true);
      if (Node* w = _wallInstance->wall()) w->SetActive(true);
    }
  }
  ApplyVisibility(s);
  if (_wallInstance) _wallInstance->updateWallRendererState(s);
}

void WallController::ApplyVisibility(const AppState* s) {
  // A transition state leaves the visibility as it was, so wall and shadow do not flicker between
  // two screens.
  if (!s || s->IsTransitionState()) return;
  if (_wallInstance) _wallInstance->node()->SetActive(Contains(_showWallStates, s));
  if (_shadowInstance) {
    const bool show = Contains(_showShadowsStates, s);
    _shadowInstance->node()->SetActive(show);
    // Every family's shade falls on the wall as well, a blind's on the wall it hangs on included:
    // the app shows what a preview picture shows.
    if (show && _shadowInstance->Wall()) _shadowInstance->Wall()->SetActive(true);
  }
}

void WallController::Update() {
  const AppState* s = _appController ? _appController->currentAppState() : nullptr;
  if (s && _wallInstance) {
    if (s == _placeFirstPointState) {
      PlacePoint(firstPoint(), false);
    } else if (s == _placeSecondPointState) {
      PlacePoint(secondPoint(), true);
      // Line and body are rebuilt from the markers, so both calls must follow the move.
      _wallInstance->UpdateLine();
      _wallInstance->UpdateWall();
    } else if (s == _editFirstPointState) {
      // A drag reaches the point through the edit state: the matching marker follows the finger.
      ChangeWallPointByGestures(firstPoint());
    } else if (s == _editSecondPointState) {
      ChangeWallPointByGestures(secondPoint());
    } else if (s == _placeProductHeightState) {
      MeasureHeight();
    }
  }
  // Comes after the step and runs in every state, so the shadow uses the wall pose of this same
  // frame.
  FollowShadow();
}

// Only stores the values; the markers and the height change when Update next runs the matching
// placing step.
void WallController::SetMarkedWall(const Vec3& first, const Vec3& second, float height) {
  marked_ = MarkedWall{first, second, height};
}

// Moves a marker to where the screen centre meets a plane. With heightLocked the AR hits are
// ignored and the ray is cut with the remembered plane, which keeps the second point on the
// surface of the first.
void WallController::PlacePoint(Node* marker, bool heightLocked) {
  if (marked_ && marker) {
    marker->SetPosition(marker == firstPoint() ? marked_->first : marked_->second);
    return;
  }
  if (!marker || !_sessionCamera || !_sessionCamera->node()) return;
  const platform::Ray ray = _sessionCamera->ViewportPointToRay({0.5f, 0.5f});
  if (_arRaycastManager) {
    _arRaycastManager->Raycast(ray, s_Hits, platform::TrackableType::PlaneWithinBounds);
  } else {
    // The list is reused between calls, so old hits would otherwise pass for new ones.
    s_Hits.clear();
  }
  if (!s_Hits.empty() && !heightLocked) {
    const platform::ARRaycastHit& hit = s_Hits.front();
    // Remembered before the distance check: a hit 25 m away leaves the marker in place but still
    // sets the plane.
    _lastPlaneHit = platform::Weak<platform::ARPlane>(
        _arPlaneManager ? _arPlaneManager->GetPlane(hit.trackableId) : nullptr);
    if (glm::distance(hit.pose.position, _sessionCamera->node()->position()) > kMaxHitDistance) return;
    marker->SetPosition(hit.pose.position);
    return;
  }
  IntersectWithPlane(marker, ray);
}

// Puts the marker where the ray meets the remembered plane, or the ground's plane if that one is
// gone. With no plane or no hit the marker stays where it is.
void WallController::IntersectWithPlane(Node* marker, const platform::Ray& ray) {
  platform::ARPlane* plane = _lastPlaneHit.get();
  // A plane removed this frame is gone although its node lives until the frame ends.
  if (plane && (!_arPlaneManager || _arPlaneManager->GetPlane(plane->trackableId()) != plane))
    plane = nullptr;
  if (!plane && _arPlaneManager && _groundController)
    plane = _arPlaneManager->GetPlane(_groundController->GroundInstanceTrackableId());
  if (!plane) return;
  float enter = 0.f;
  if (!plane->infinitePlane().Raycast(ray, enter)) return;
  const Vec3 point = ray.GetPoint(enter);
  // A ray almost parallel to the plane can give a point that is not finite, which must not reach a
  // node.
  if (!platform::math::IsFinite(point)) return;
  marker->SetPosition(point);
  // Keeps the foot of the wall level: if the second point lands at y = -1.20 and the first is at
  // -1.25, the first is moved to -1.20. When the first marker itself was moved, the heights
  // already agree.
  if (Node* first = firstPoint(); first && point.y != first->position().y) {
    const Vec3 f = first->position();
    first->SetPosition({f.x, point.y, f.z});
  }
}

void WallController::MeasureHeight() {
  if (marked_ && _wallInstance) {
    _wallInstance->UpdateHeight(marked_->height);
    return;
  }
  if (!_physics || !wallMask_ || !_sessionCamera || !_sessionCamera->node() || !secondPoint()) return;
  platform::RaycastHit hit;
  if (!_physics->Raycast(_sessionCamera->ViewportPointToRay({0.5f, 0.5f}), hit, kHeightRayLength, wallMask_))
    return;
  Node* second = secondPoint();
  // The inverse transform divides by the marker's scale and the factor takes that back. With a
  // scale of 0.1 and unscaled parents, a hit 2 m above the marker gives 20, then 2 again.
  const Vec3 local = second->InverseTransformPoint(hit.point) * second->localScale().y;
  _wallInstance->UpdateHeight(local.y);
}

void WallController::FollowShadow() {
  if (!_shadowInstance || !_wallInstance || !_wallInstance->wall()) return;
  Node* wall = _wallInstance->wall();
  const Vec3 w = wall->position();
  // The wall's position is the centre of its body, half its height up, so only x and z come from
  // it; the first point gives the foot's y.
  _shadowInstance->node()->SetPosition({w.x, firstPointPosition().y, w.z});
  _shadowInstance->node()->SetRotation(wall->rotation());
}

void WallController::ChangeWallPointByGestures(Node* point) {
  if (!point || !_touchInput || !_sessionCamera || !_sessionCamera->node() || !_wallInstance) return;
  const auto fingers = _touchInput->GetFingers(false, false);
  if (fingers.size() != 1) return;
  const platform::Vec2 delta = platform::TouchInput::GetScreenDelta(fingers);
  if (delta == platform::Vec2(0.f)) return;
  // The finger's movement is added to the marker's own screen position, so the marker does not
  // jump to the finger. At x = 500 on a 1000 pixel wide screen, a 20 pixel drag gives 0.52.
  const Vec3 screen = _sessionCamera->WorldToScreenPoint(point->position());
  const platform::Vec2 viewport((screen.x + delta.x) / static_cast<float>(_sessionCamera->pixelWidth),
                                (screen.y + delta.y) / static_cast<float>(_sessionCamera->pixelHeight));
  IntersectWithPlane(point, _sessionCamera->ViewportPointToRay(viewport));
  _wallInstance->UpdateLine();
  _wallInstance->UpdateWall();
  // Raised after each drag movement, even when the ray missed and the points stayed put.
  didChangeWallPoints.Raise(firstPointPosition(), secondPointPosition());
}

bool WallController::PointInView(const platform::MeshRenderer* renderer, const Node* marker) const {
  if (!_sessionCamera || !_sessionCamera->node() || !marker) return false;
  const float d = glm::distance(_sessionCamera->node()->position(), firstPointPosition());
  if (d > 30.f || d < 1.f) return false;
  platform::Bounds bounds;
  if (renderer && renderer->mesh) {
    bounds = renderer->WorldBounds();
  } else {
    // A marker without a mesh is taken as a small box around its position.
    bounds = {marker->position(), Vec3(0.05f)};
  }
  // Only the camera's frustum is tested: a marker that is switched off or hidden behind something
  // can still count as in view.
  return platform::Camera::TestPlanesAABB(_sessionCamera->FrustumPlanes(), bounds);
}

bool WallController::isFirstPointInView() const {
  return PointInView(_firstPointRenderer, firstPoint());
}
bool WallController::isSecondPointInView() const {
  return PointInView(_secondPointRenderer, secondPoint());
}

}  // namespace parvel
