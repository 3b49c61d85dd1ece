/*
 * Turns plane reports from the tracker into one ground marker, a child of this node held by a weak
 * pointer. Start subscribes to plane and state changes; each reported plane goes through Consider,
 * which decides, and TakeAsGround, which stores the plane's id and moves the marker. State changes
 * only drive the marker's animator. Subscribers to didFindGround may call Reset while the event is
 * being raised, so the marker is looked up again afterwards.
 */
#include "ar/ground_controller.h"

#include <algorithm>

#include "platform/ar/ar_plane_manager.h"
#include "platform/content/field_loader.h"
#include "platform/di/container.h"
#include "platform/render/camera.h"
#include "platform/runtime/world.h"
#include "platform/ui/animator.h"
#include "state/app_controller.h"

namespace parvel {

void GroundController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

void GroundController::Inject(platform::Container& c) {
  _appController = c.TryResolve<AppController>();
  _sessionCamera = c.TryResolve<platform::Camera>();
  _planeManager = c.TryResolve<platform::ARPlaneManager>();
}

void GroundController::Start() {
  if (_appController)
    subscriptions_ += _appController->didChangeState.Subscribe(this, &GroundController::OnStateChanged);
  if (_planeManager)
    subscriptions_ += _planeManager->planesChanged.Subscribe(this, &GroundController::OnPlanesChanged);
}

void GroundController::OnDestroy() {
  subscriptions_.Clear();
}

platform::Vec3 GroundController::position() const {
  platform::Node* marker = _groundInstance.get();
  return marker && !marker->released() ? marker->position() : platform::Vec3(0.f);
}

void GroundController::Reset() {
  if (platform::Node* marker = _groundInstance.get()) {
    if (platform::World* w = marker->world()) w->Release(marker);
  }
  // With the reference cleared, the next plane reported makes a new marker at any height.
  _groundInstance = {};
}

void GroundController::OnPlanesChanged(const platform::ARPlanesChangedEventArgs& args) {
  // Added, then updated, each in list order; removed planes are ignored.
  for (platform::ARPlane* p : args.added) Consider(p->trackableId(), p->center().y);
  for (platform::ARPlane* p : args.updated) Consider(p->trackableId(), p->center().y);
}

void GroundController::Consider(const platform::TrackableId& id, float y) {
  platform::Node* marker = _groundInstance.get();
  if (marker && marker->released()) marker = nullptr;
  if (!marker) {
    std::unique_ptr<platform::Node> tree = _groundRendererPrefab ? _groundRendererPrefab->CloneTree()
                                                                 : std::make_unique<platform::Node>("Ground");
    tree->SetActive(true);
    marker = node()->AddChild(std::move(tree));
    _groundInstance = platform::Weak<platform::Node>(marker);
    // Raised before the id and position are stored, so a subscriber still sees the previous ones;
    // the new marker is already reachable through groundInstance().
    didFindGround.Raise();
    TakeAsGround(id, y);
    return;
  }
  if (y < marker->position().y || id == _groundInstanceTrackableId) {
    didFindGround.Raise();
    TakeAsGround(id, y);
  }
}

void GroundController::TakeAsGround(const platform::TrackableId& id, float y) {
  _groundInstanceTrackableId = id;
  platform::Node* marker = _groundInstance.get();
  if (!marker) return;  // a subscriber reset the ground meanwhile
  const platform::Vec3 cam =
      _sessionCamera && _sessionCamera->node() ? _sessionCamera->node()->position() : platform::Vec3(0.f);
  // Only the height comes from the plane; x and z put the marker directly below or above the
  // camera at this moment.
  marker->SetPosition({cam.x, y, cam.z});
}

void GroundController::OnStateChanged(const AppState* state) {
  platform::Node* marker = _groundInstance.get();
  if (!marker || marker->released()) return;
  auto* animator = marker->GetComponentInChildren<platform::Animator>(true);
  if (!animator || !animator->controller) return;
  // Hidden is the default for each state, and the listed states then lift it.
  animator->SetBool("isHidden", true);
  if (std::find(_showGroundStates.begin(), _showGroundStates.end(), state) != _showGroundStates.end())
    animator->SetBool("isHidden", false);
}

}  // namespace parvel
