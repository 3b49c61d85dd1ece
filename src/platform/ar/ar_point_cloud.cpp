#include "platform/ar/ar_point_cloud.h"

#include "platform/ar/ar_point_cloud_manager.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/ar_types.h"
#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/runtime/world.h"

namespace platform {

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
  cloud_->didUpdate.Add(this, &ARPointCloudParticleVisualizer::OnCloud);
  OnCloud();
}

void ARPointCloudParticleVisualizer::OnDisable() {
  if (cloud_) cloud_->didUpdate.Remove(this, &ARPointCloudParticleVisualizer::OnCloud);
  particles.clear();
}

void ARPointCloudParticleVisualizer::OnCloud() {
  particles = cloud_->positions();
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
  session_->didUpdateTrackables.Add(this, &ARPointCloudManager::OnTrackables);
  session_->didReset.Add(this, &ARPointCloudManager::OnReset);
}

void ARPointCloudManager::OnDisable() {
  if (!session_) return;
  session_->didUpdateTrackables.Remove(this, &ARPointCloudManager::OnTrackables);
  session_->didReset.Remove(this, &ARPointCloudManager::OnReset);
}

void ARPointCloudManager::OnTrackables() {
  ARProvider* p = session_->provider();
  if (!p) return;
  const PointCloudData& data = p->pointCloud();
  if (!cloud_) {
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
  if (cloud_) cloud_->Clear();
}

}  // namespace platform
