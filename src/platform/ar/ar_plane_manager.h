#pragma once
// Keeps one node with an ARPlane per plane the tracker reports, under its own node, and raises
// planesChanged with the planes added, updated and removed in a tracking frame. A removed
// plane's node is released at the end of that frame; GetPlane no longer finds it at once.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/ar/ar_plane.h"
#include "platform/runtime/event.h"
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"

namespace platform {

class ARSession;

struct ARPlanesChangedEventArgs {
  std::vector<ARPlane*> added;
  std::vector<ARPlane*> updated;
  std::vector<ARPlane*> removed;
};

class ARPlaneManager : public ComponentOf<ARPlaneManager> {
 public:
  // Optional look of a plane (authored "planePrefab"); a bare node otherwise.
  const Node* planePrefab = nullptr;
  template <typename V>
  void Fields(V& v) {
    v.Template("planePrefab", planePrefab, false);
  }

  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void Inject(Container& c) override;
  void OnEnable() override;
  void OnDisable() override;

  Event<ARPlaneManager, const ARPlanesChangedEventArgs&> planesChanged;

  // The tracked plane with this id, or nullptr when it is not (or no longer) tracked.
  ARPlane* GetPlane(const TrackableId& id) const;
  // Tracked planes in the order they were found.
  const std::vector<ARPlane*>& trackables() const { return order_; }

  // Applies one batch of reports (the session's frame does; tests may too).
  void ApplyChanges(const PlaneChanges& changes);

 private:
  void OnTrackables();
  void OnReset();
  ARPlane* Create(const BoundedPlane& report);
  void Forget(ARPlane* plane);

  ARSession* session_ = nullptr;
  std::unordered_map<TrackableId, ARPlane*, TrackableIdHash> planes_;
  std::vector<ARPlane*> order_;
  std::unordered_set<TrackableId, TrackableIdHash> warned_;
  ARPlanesChangedEventArgs args_;  // kept for its storage
  Subscriptions subscriptions_;
};

}  // namespace platform
