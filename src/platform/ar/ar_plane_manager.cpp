/*
 * Turns the tracker's batches of plane changes into child nodes carrying an ARPlane. Each session
 * update hands one batch to ApplyChanges, which works through added, updated and removed reports
 * in that order and raises planesChanged at most once. planes_ (by id) and order_ (by discovery)
 * hold the same planes, so Create and Forget change both.
 */
#include "platform/ar/ar_plane_manager.h"

#include <algorithm>

#include "platform/ar/ar_session.h"
#include "platform/content/field_loader.h"
#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/runtime/world.h"

namespace platform {

namespace {
// The length test matters because ARPlane::Apply normalizes the rotation, which a zero quaternion
// cannot survive.
bool IsSane(const BoundedPlane& r) {
  return math::IsFinite(r.pose.position) && math::IsFinite(r.pose.rotation) && std::isfinite(r.extents.x) &&
         std::isfinite(r.extents.y) && glm::length(r.pose.rotation) > 1e-6f && !r.trackableId.IsZero();
}
}  // namespace

void ARPlaneManager::Load(const nlohmann::json& j, LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

void ARPlaneManager::Inject(Container& c) {
  session_ = c.TryResolve<ARSession>();
}

void ARPlaneManager::OnEnable() {
  if (!session_) session_ = world()->ContainerOf(*node())->TryResolve<ARSession>();
  if (!session_) return;
  subscriptions_ += session_->didUpdateTrackables.Subscribe(this, &ARPlaneManager::OnTrackables);
  subscriptions_ += session_->didReset.Subscribe(this, &ARPlaneManager::OnReset);
}

void ARPlaneManager::OnDisable() {
  subscriptions_.Clear();
}

ARPlane* ARPlaneManager::GetPlane(const TrackableId& id) const {
  auto it = planes_.find(id);
  return it == planes_.end() ? nullptr : it->second;
}

void ARPlaneManager::OnTrackables() {
  if (ARProvider* p = session_ ? session_->provider() : nullptr) ApplyChanges(p->TakePlaneChanges());
}

ARPlane* ARPlaneManager::Create(const BoundedPlane& r) {
  std::unique_ptr<Node> tree = planePrefab ? planePrefab->CloneTree() : std::make_unique<Node>();
  tree->SetName("ARPlane " + r.trackableId.ToString());
  tree->SetActive(true);
  ARPlane* plane = tree->GetComponent<ARPlane>();
  if (!plane) plane = tree->AddComponent<ARPlane>();
  Node* n = node()->AddChild(std::move(tree));
  (void)n;
  // Also stores the id in the plane, which Forget later needs to erase the map entry.
  plane->Apply(r);
  planes_[r.trackableId] = plane;
  order_.push_back(plane);
  return plane;
}

// Callers still pass the pointer to listeners afterwards, so this relies on Release putting off
// the destruction.
void ARPlaneManager::Forget(ARPlane* plane) {
  planes_.erase(plane->trackableId());
  std::erase(order_, plane);
  if (World* w = world()) w->Release(plane->node());
}

void ARPlaneManager::ApplyChanges(const PlaneChanges& changes) {
  if (changes.empty()) return;
  ARPlanesChangedEventArgs& args = args_;
  args.added.clear();
  args.updated.clear();
  args.removed.clear();
  for (const auto& r : changes.added) {
    if (!IsSane(r)) {
      LogLine("AR planes: a plane report without a valid id or pose is ignored");
      continue;
    }
    // An added report for a known id refreshes that plane and counts as an update, rather than
    // making a second node.
    if (ARPlane* known = GetPlane(r.trackableId)) {
      known->Apply(r);
      args.updated.push_back(known);
    } else {
      args.added.push_back(Create(r));
    }
  }
  for (const auto& r : changes.updated) {
    if (!IsSane(r)) {
      LogLine("AR planes: a plane report without a valid id or pose is ignored");
      continue;
    }
    ARPlane* known = GetPlane(r.trackableId);
    // warned_ keeps the ids already logged, so a tracker that repeats such a report each frame
    // gives one line per id.
    if (!known) {
      // Late reports for a plane that is gone (after a reset, say) are dropped.
      if (warned_.insert(r.trackableId).second)
        LogLine("AR planes: update for untracked plane " + r.trackableId.ToString() + " ignored");
      continue;
    }
    known->Apply(r);
    // Lists a plane once however many updates it gets, and leaves one that is new in this batch
    // under added alone.
    if (std::find(args.updated.begin(), args.updated.end(), known) == args.updated.end() &&
        std::find(args.added.begin(), args.added.end(), known) == args.added.end())
      args.updated.push_back(known);
  }
  for (const auto& id : changes.removed) {
    ARPlane* known = GetPlane(id);
    if (!known) continue;
    // A plane that goes in this batch is reported only as removed, even if it was added or updated
    // in the same batch.
    std::erase(args.added, known);
    std::erase(args.updated, known);
    args.removed.push_back(known);
    Forget(known);
  }
  if (!args.added.empty() || !args.updated.empty() || !args.removed.empty()) planesChanged.Raise(args);
}

void ARPlaneManager::OnReset() {
  ARPlanesChangedEventArgs args;
  // A copy, since Forget erases from order_ while the loop below runs.
  args.removed = order_;
  for (ARPlane* p : args.removed) Forget(p);
  if (!args.removed.empty()) planesChanged.Raise(args);
}

}  // namespace platform
