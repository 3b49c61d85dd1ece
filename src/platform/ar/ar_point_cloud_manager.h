#pragma once
// Keeps the point-cloud node (from the authored "pointCloudPrefab", or a bare node) under its own
// node and fills its ARPointCloud each tracking frame.
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"

namespace platform {

class ARSession;
class ARPointCloud;

class ARPointCloudManager : public ComponentOf<ARPointCloudManager> {
 public:
  ARPointCloudManager() = default;
  ARPointCloudManager(const ARPointCloudManager& o)
      : ComponentOf<ARPointCloudManager>(o), pointCloudPrefab(o.pointCloudPrefab) {}

  const Node* pointCloudPrefab = nullptr;

  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void Inject(Container& c) override;
  void OnEnable() override;
  void OnDisable() override;

  // The cloud, made when the first points arrive; nullptr before.
  ARPointCloud* pointCloud() const { return cloud_.get(); }

 private:
  void OnTrackables();
  void OnReset();
  ARSession* session_ = nullptr;
  Subscriptions subscriptions_;
  Weak<ARPointCloud> cloud_;
};

}  // namespace platform
