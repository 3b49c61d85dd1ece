#include <benchmark/benchmark.h>

#include <memory>

#include "platform/ar/environment.h"
#include "platform/render/camera.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/light.h"
#include "platform/render/primitives.h"
#include "platform/render/render_error.h"
#include "platform/render/render_system.h"
#include "platform/render/synthetic_environment_image.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"

namespace {

using namespace platform;

// The edited product scene: the packaged yard as camera image, an external blind on the facade (a
// housing, 40 slats, two guide rails), ground and wall catchers, the sun with its shadow map.
struct ProductScene {
  World world;
  RenderSettings settings;
  std::unique_ptr<gles::GlesBackend> backend = std::make_unique<gles::GlesBackend>();
  Environment yard = Environment::Load(std::string(PARVEL_CONTENT_DIR) + "/environments/yard.json");
  SyntheticEnvironmentImage image{SyntheticEnvironment::FromYard(yard)};
  std::unique_ptr<RenderSystem> system;

  ProductScene(int width, int height, int samples) {
    settings.msaaSamples = samples;
    Node* root = world.CreateGroup("AR");
    Node* cam = root->AddChild("AR Camera");
    cam->SetPosition(yard.startPose.position);
    cam->SetRotation(yard.startPose.rotation());
    auto* camera = cam->AddComponent<Camera>();
    camera->pixelWidth = width;
    camera->pixelHeight = height;

    const auto box = MakeBoxMesh();
    auto metal = std::make_shared<Material>();
    metal->SetColor(Vec4(0.55f, 0.56f, 0.58f, 1.f));
    const auto add = [&](Node* parent, const Vec3& pos, const Vec3& size) {
      Node* n = parent->AddChild("part");
      n->SetLocalPosition(pos);
      n->SetLocalScale(size);
      auto* r = n->AddComponent<MeshRenderer>();
      r->mesh = box;
      r->materials = {metal};
    };
    Node* product = root->AddChild("Product");
    const EnvironmentBox& facade = yard.facade();
    const float wallZ = facade.center.z - facade.size.z * 0.5f;
    product->SetPosition({facade.center.x, 0.f, wallZ - 0.15f});
    add(product, {0.f, 2.4f, 0.f}, {2.f, 0.25f, 0.25f});
    for (int i = 0; i < 40; ++i)
      add(product, {0.f, 2.2f - 0.04f * static_cast<float>(i), -0.05f}, {1.9f, 0.035f, 0.01f});
    add(product, {-0.97f, 1.2f, 0.f}, {0.05f, 2.4f, 0.08f});
    add(product, {0.97f, 1.2f, 0.f}, {0.05f, 2.4f, 0.08f});

    auto catcher = std::make_shared<Material>();
    catcher->shader = "ShadowCatcher";
    Node* shadows = root->AddChild("Shadows");
    Node* ground = shadows->AddChild("Ground");
    ground->SetPosition({0.f, 0.001f, wallZ - 4.f});
    auto* g = ground->AddComponent<MeshRenderer>();
    g->mesh = MakePlaneMesh({8.f, 6.f});
    g->materials = {catcher};
    Node* wall = shadows->AddChild("Wall");
    wall->SetPosition({0.f, 2.5f, wallZ - 0.002f});
    auto* w = wall->AddComponent<MeshRenderer>();
    w->mesh = MakeQuadMesh({8.f, 5.f});
    w->materials = {catcher};

    Node* sun = root->AddChild("Sun");
    sun->SetRotation(math::LookRotation(glm::normalize(Vec3(-0.4f, -0.7f, 0.6f))));
    settings.sun = sun->AddComponent<Light>();
    settings.sun->shadowStrength = 0.7f;

    system = std::make_unique<RenderSystem>(world, *backend, settings);
    system->SetCameraImage(&image);
    backend->SetProfiling(true);
    system->RenderNow();  // uploads happen once, outside the timing
  }
};

void BM_ProductSceneFrame(benchmark::State& state) {
  std::unique_ptr<ProductScene> scene;
  try {
    scene = std::make_unique<ProductScene>(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                           static_cast<int>(state.range(2)));
  } catch (const RenderError& e) {
    state.SkipWithError(e.what());
    return;
  }
  double shadow = 0.0;
  for (auto _ : state) {
    scene->system->RenderNow();
    shadow += scene->backend->lastShadowPassSeconds();
  }
  state.counters["shadow_ms"] = benchmark::Counter(shadow * 1e3 / static_cast<double>(state.iterations()));
}
// Width, height, MSAA samples (4 as the app runs; 1 shows what multisampling costs).
BENCHMARK(BM_ProductSceneFrame)
    ->Args({720, 1280, 4})
    ->Args({1170, 2532, 4})
    ->Args({720, 1280, 1})
    ->Args({1170, 2532, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
