/*
 * Times World::Step in the edit state with a product on the wall and zero, one or two fingers
 * down. The scene is built by hand: services and controllers are bound in the registry, the node
 * tree is attached to the world, and after a first step the product is selected, placed and
 * switched to editing. Finger positions alternate between two values from frame to frame, so each
 * touch frame brings movement.
 */
#include <memory>

#include <benchmark/benchmark.h>

#include "analytics/analytics_tracking_controller.h"
#include "composition/register_types.h"
#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/input/touch_input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/runtime/world.h"
#include "product/placement_surfaces.h"
#include "product/product_controller.h"
#include "product/product_family.h"
#include "state/app_controller.h"
#include "state/app_state.h"

namespace {

using platform::Vec2;
using platform::Vec3;

// Fixed end points of a wall 4 m long, parallel to x at z = 5, the depth at which the collider
// below stands.
struct BenchWall : parvel::WallPoints {
  Vec3 firstPointPosition() const override { return {-2.f, 0.f, 5.f}; }
  Vec3 secondPointPosition() const override { return {2.f, 0.f, 5.f}; }
};

// One frame of the edit state with a packaged model on the wall: range(0) fingers down (0: the
// ground check alone; 1: a drag along the wall; 2: a pinch that widens and narrows in turn).
void BM_ProductEditFrame(benchmark::State& state) {
  platform::Registry::Get().Reset();
  platform::Registry::Get().log().SetEcho(false);  // the placement's diagnostic lines
  platform::AssetDatabase db(PARVEL_CONTENT_DIR);
  parvel::RegisterAllTypes(db);
  db.LoadAssets();
  // Held by pointer so that the world can be destroyed by hand at the end, ahead of the services
  // its components use.
  auto world = std::make_unique<platform::World>();
  platform::Physics physics(*world, &db);
  platform::TouchInput touches;
  touches.AttachTo(*world);
  BenchWall wall;
  parvel::AnalyticsTrackingController unusedTracking;  // no family is chosen, so nothing is tracked
  parvel::AppState edit;
  platform::Container& project = platform::Registry::Get().project();
  // The registry receives addresses of locals, so it has to be reset before this function returns.
  project.BindInstance(&physics);
  project.BindInstance(&touches);

  auto root = std::make_unique<platform::Node>("AR");
  platform::Node* cameraNode = root->AddChild("Camera");
  cameraNode->SetPosition({0.f, 1.5f, 0.f});
  auto* camera = cameraNode->AddComponent<platform::Camera>();
  platform::Node* wallNode = root->AddChild("Wall");
  wallNode->SetLayer(db.LayerIndex("Wall"));
  wallNode->SetPosition({0.f, 1.5f, 5.f});
  // Centred at y = 1.5 and scaled to 3, a box of unit size reaches from the ground to 3 m.
  wallNode->SetLocalScale({20.f, 3.f, 0.01f});
  wallNode->AddComponent<platform::BoxCollider>();
  auto* app = root->AddChild("AppController")->AddComponent<parvel::AppController>();
  auto* pc = root->AddChild("ProductController")->AddComponent<parvel::ProductController>();
  pc->_editAppState = &edit;
  pc->_productFamilies = {db.Get<parvel::ProductFamily>("catalogue/Awnings")};
  platform::Container& ar = platform::Registry::Get().ContainerFor("AR");
  ar.BindInstance(app);
  ar.BindInstance(&unusedTracking);
  ar.BindInstance(camera);
  // Bound under the interface type, since a lookup for WallPoints would not ask for BenchWall.
  ar.BindInstance<parvel::WallPoints>(&wall);
  // The "AR" container is filled before the group of that name is attached and stepped, so its
  // components can find their dependencies from the first frame.
  world->AttachGroup("AR", std::move(root));
  world->Step();
  pc->SetSelectedProductIdx(0);
  pc->PlaceProductOnWallAuto(2.5f);
  app->ChangeState(&edit);

  const int fingers = static_cast<int>(state.range(0));
  const Vec2 centre(540.f, 1000.f);
  int frame = 0;
  for (auto _ : state) {
    // The fingers are 200 pixels apart on even frames and 220 on odd ones, a change of a tenth
    // each time. The single finger jumps 40 pixels, between x = 520 and 560.
    const float spread = frame % 2 ? 110.f : 100.f;
    if (fingers == 1) touches.Press(0, centre + Vec2(frame % 2 ? 20.f : -20.f, 0.f));
    if (fingers == 2) {
      touches.Press(0, centre + Vec2(spread, 0.f));
      touches.Press(1, centre - Vec2(spread, 0.f));
    }
    world->Step();
    ++frame;
  }
  // The order matters: touch input lets go of the world while it still exists, the world goes
  // next, and only then are the bindings dropped.
  touches.Detach();
  world.reset();
  platform::Registry::Get().Reset();
  // The log is shared by the whole process, so echo is switched back on for whatever runs
  // afterwards.
  platform::Registry::Get().log().SetEcho(true);
}
BENCHMARK(BM_ProductEditFrame)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
