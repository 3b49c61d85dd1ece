/*
 * Times three pieces of per-frame AR work: an update of the simulated yard, a ray cast against
 * tracked planes and a physics cast filtered by layer. Each benchmark builds its scene before the
 * timed loop, so setup stays out of the figures. The two casts repeat one ray over an unchanged
 * scene, while the yard moves on by 1/45 s with each iteration.
 */
#include <benchmark/benchmark.h>

#include "platform/ar/ar_plane_manager.h"
#include "platform/ar/ar_raycast_manager.h"
#include "platform/ar/simulated_yard_provider.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/runtime/world.h"

namespace {

using platform::Vec3;

platform::Environment Yard() {
  return platform::Environment::Load(std::string(PARVEL_CONTENT_DIR) + "/environments/yard.json");
}

// One tracking frame of the simulated yard: sight lines, plane growth and updates, feature points.
void BM_SimulatedYardFrame(benchmark::State& state) {
  platform::SimulatedYardProvider yard(Yard());
  yard.Start();
  yard.AimAt({0.f, 1.5f, 0.f}, {0.f, 0.f, 3.f});
  const platform::ARViewParams view;
  // Two simulated seconds (90 steps of 1/45 s) pass first, so the start of tracking is not
  // measured.
  for (int i = 0; i < 90; ++i) yard.Update(1.f / 45.f, view);
  for (auto _ : state) {
    yard.Update(1.f / 45.f, view);
    benchmark::DoNotOptimize(yard.TakePlaneChanges());
  }
}
BENCHMARK(BM_SimulatedYardFrame);

// The wall controller's cast through the screen centre against the tracked planes.
void BM_PlaneRaycast(benchmark::State& state) {
  platform::World world;
  platform::Node* root = world.CreateGroup("AR");
  auto* planes = root->AddComponent<platform::ARPlaneManager>();
  auto* casts = root->AddComponent<platform::ARRaycastManager>();
  casts->SetPlaneManager(planes);
  platform::PlaneChanges c;
  // Plane i is centred at x = i, z = 3, with heights cycling from 0 down to -0.4: plane 7 lies at
  // x = 7, y = -0.2. Ids start at 1.
  for (int i = 0; i < state.range(0); ++i)
    c.added.push_back(
        {{1, static_cast<uint64_t>(i + 1)},
         {{static_cast<float>(i), -0.1f * static_cast<float>(i % 5), 3.f}, platform::math::Identity()},
         {2.f, 2.f},
         platform::PlaneAlignment::HorizontalUp});
  planes->ApplyChanges(c);
  std::vector<platform::ARRaycastHit> hits;
  // From 1.5 m up, the ray slopes down to (0, 0, 3), the centre of the first plane.
  const platform::Ray ray{{0.f, 1.5f, 0.f}, glm::normalize(Vec3(0.f, -1.5f, 3.f))};
  for (auto _ : state) benchmark::DoNotOptimize(casts->Raycast(ray, hits));
}
BENCHMARK(BM_PlaneRaycast)->Arg(4)->Arg(32);

// A cast against the "Wall" layer in a scene of many colliders.
void BM_PhysicsRaycast(benchmark::State& state) {
  platform::World world;
  platform::Node* root = world.CreateGroup("AR");
  for (int i = 0; i < state.range(0); ++i) {
    platform::Node* n = root->AddChild("box");
    // Rows of ten, 1 m apart: box 25 stands at x = 5, z = 4.
    n->SetPosition({static_cast<float>(i % 10), 1.f, 2.f + static_cast<float>(i / 10)});
    // Odd boxes go on layer 8, the only one the mask 1u << 8 admits. With ten to a row, each
    // column is all one layer, and the ray at x = 0.5 runs midway between a column that is masked
    // out and one that is not.
    n->SetLayer(i % 2 ? 8 : 0);
    n->AddComponent<platform::BoxCollider>();
  }
  platform::Physics physics(world);
  platform::RaycastHit hit;
  const platform::Ray ray{{0.5f, 1.f, 0.f}, platform::math::kForward};
  for (auto _ : state) benchmark::DoNotOptimize(physics.Raycast(ray, hit, 1000.f, 1u << 8));
}
BENCHMARK(BM_PhysicsRaycast)->Arg(10)->Arg(200);

}  // namespace
