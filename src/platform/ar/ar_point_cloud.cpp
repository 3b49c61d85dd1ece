/*
 * Carries the tracker's feature points to a mesh of dots. On each session update the manager
 * copies the provider's points into an ARPointCloud, whose didUpdate makes the visualizer rebuild
 * its mesh. A session reset empties the cloud through the same event, so the dots vanish too.
 */
#include "platform/ar/ar_point_cloud.h"

#include "platform/ar/ar_point_cloud_manager.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/ar_types.h"
#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/render/renderers.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"

namespace platform {

// Replaces the whole cloud, merging nothing. The event comes last so that listeners find all three
// lists from the same frame.
void ARPointCloud::SetPoints(const PointCloudData& data) {
  positions_ = data.positions;
  identifiers_ = data.identifiers;
  confidence_ = data.confidenceValues;
  didUpdate.Raise();
}

void ARPointCloud::Clear() {
  positions_.clear();
  identifiers_.clear();
  confidence_.clear();
  didUpdate.Raise();
}

void ARPointCloudParticleVisualizer::Load(const nlohmann::json& j, LoadContext& ctx) {
  particleSize = ctx.Optional<float>(j, "particleSize", particleSize);
  if (j.contains("color")) {
    const auto c = ctx.Required<std::vector<float>>(j, "color");
    if (c.size() != 4) ctx.Fail("color", "expected 4 numbers");
    color = {c[0], c[1], c[2], c[3]};
  }
}

void ARPointCloudParticleVisualizer::OnEnable() {
  cloud_ = GetComponent<ARPointCloud>();
  if (!cloud_) return;
  subscriptions_ += cloud_->didUpdate.Subscribe(this, &ARPointCloudParticleVisualizer::OnCloud);
  // Shows the points the cloud already holds instead of waiting for the next update.
  OnCloud();
}

void ARPointCloudParticleVisualizer::OnDisable() {
  subscriptions_.Clear();
  // Rebuilding from an empty list is what clears the mesh; the subscription goes first so no
  // update can refill it.
  particles.clear();
  RebuildDots();
}

void ARPointCloudParticleVisualizer::OnCloud() {
  particles = cloud_->positions();
  RebuildDots();
}

// One small octahedron per point: it reads as a dot from any side. The points are in world
// space, so the node's transform is taken back out.
void ARPointCloudParticleVisualizer::RebuildDots() {
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer || !node()) return;
  // A mesh the renderer got from elsewhere is replaced, not written into.
  if (!dots_ || renderer->mesh != dots_) {
    dots_ = std::make_shared<Mesh>();
    dots_->name = "PointCloudDots";
    renderer->mesh = dots_;
  }
  Mesh& m = *dots_;
  m.positions.clear();
  m.normals.clear();
  m.uvs.clear();
  m.submeshes.assign(1, {});
  const Mat4 toLocal = glm::inverse(node()->localToWorld());
  // particleSize is the full width from tip to tip: 0.01 gives arms of 0.005.
  const float r = particleSize * 0.5f;
  const Vec3 axes[6] = {{r, 0.f, 0.f},  {-r, 0.f, 0.f}, {0.f, r, 0.f},
                        {0.f, -r, 0.f}, {0.f, 0.f, r},  {0.f, 0.f, -r}};
  // Indices into axes: each face joins one x, one y and one z tip, as {0, 2, 4} joins +x, +y and
  // +z. The order of the corners makes each face look outward, so keep it when editing.
  static constexpr uint32_t kFaces[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                                            {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
  for (const Vec3& p : particles) {
    // Only the centre is converted; the arms are added in local space, so the node's scale changes
    // the size of the dots but not their places.
    const Vec3 c(toLocal * Vec4(p, 1.f));
    // Taken before this point's six vertices are added. For the second point it is 6, so face {0,
    // 2, 4} becomes 6, 8, 10.
    const auto base = static_cast<uint32_t>(m.positions.size());
    for (const Vec3& a : axes) {
      m.positions.push_back(c + a);
      m.normals.push_back(glm::normalize(a));
      m.uvs.emplace_back(0.5f, 0.5f);
    }
    for (const auto& f : kFaces)
      for (uint32_t i : f) m.submeshes[0].push_back(base + i);
  }
  m.Touch();
}

void ARPointCloudManager::Load(const nlohmann::json& j, LoadContext& ctx) {
  pointCloudPrefab = ctx.TemplateRef(j, "pointCloudPrefab", false);
}

void ARPointCloudManager::Inject(Container& c) {
  session_ = c.TryResolve<ARSession>();
}

void ARPointCloudManager::OnEnable() {
  if (!session_) session_ = world()->ContainerOf(*node())->TryResolve<ARSession>();
  if (!session_) return;
  subscriptions_ += session_->didUpdateTrackables.Subscribe(this, &ARPointCloudManager::OnTrackables);
  subscriptions_ += session_->didReset.Subscribe(this, &ARPointCloudManager::OnReset);
}

void ARPointCloudManager::OnDisable() {
  subscriptions_.Clear();
}

void ARPointCloudManager::OnTrackables() {
  ARProvider* p = session_->provider();
  if (!p) return;
  const PointCloudData& data = p->pointCloud();
  if (!cloud_) {
    // No node is made for an empty cloud, but once there is one, empty data is passed on too and
    // clears it.
    if (data.positions.empty()) return;
    std::unique_ptr<Node> tree = pointCloudPrefab ? pointCloudPrefab->CloneTree() : std::make_unique<Node>();
    tree->SetName("ARPointCloud");
    tree->SetActive(true);
    ARPointCloud* cloud = tree->GetComponent<ARPointCloud>();
    if (!cloud) cloud = tree->AddComponent<ARPointCloud>();
    node()->AddChild(std::move(tree));
    cloud_ = Weak<ARPointCloud>(cloud);
  }
  cloud_->SetPoints(data);
}

void ARPointCloudManager::OnReset() {
  // The node stays and is only emptied, so listeners on the cloud keep their subscription.
  if (cloud_) cloud_->Clear();
}

}  // namespace platform
