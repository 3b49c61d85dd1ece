#pragma once
// The tracker's feature points of the current frame, on the point-cloud node, and the particle
// display that shows them: while it is enabled, a mesh renderer on its node (when there is one)
// draws a small dot at each of `particles`; disabled, it draws nothing.
#include <cstdint>
#include <vector>

#include <memory>

#include "platform/math/math.h"
#include "platform/runtime/event.h"
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"

namespace platform {

struct PointCloudData;
struct Mesh;

class ARPointCloud : public ComponentOf<ARPointCloud> {
 public:
  ARPointCloud() = default;
  ARPointCloud(const ARPointCloud& o) : ComponentOf<ARPointCloud>(o) {}

  const std::vector<Vec3>& positions() const { return positions_; }
  const std::vector<uint64_t>& identifiers() const { return identifiers_; }
  const std::vector<float>& confidenceValues() const { return confidence_; }

  void SetPoints(const PointCloudData& data);
  void Clear();
  Event<ARPointCloud> didUpdate;

 private:
  std::vector<Vec3> positions_;
  std::vector<uint64_t> identifiers_;
  std::vector<float> confidence_;
};

class ARPointCloudParticleVisualizer : public ComponentOf<ARPointCloudParticleVisualizer> {
 public:
  float particleSize = 0.01f;  // metres
  Vec4 color{1.f, 0.85f, 0.2f, 1.f};
  // World positions to draw this frame.
  std::vector<Vec3> particles;

  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCloud();
  void RebuildDots();
  ARPointCloud* cloud_ = nullptr;
  std::shared_ptr<Mesh> dots_;
  Subscriptions subscriptions_;
};

}  // namespace platform
