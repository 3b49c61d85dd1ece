#include <benchmark/benchmark.h>

#include <memory>

#include "app/product_preview.h"
#include "platform/di/registry.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/render_error.h"

namespace {

// One frame of the edited product scene: the packaged yard drawn as the camera image from the
// start pose, the catalogue's first awning on the facade, the sun's shadow map and the ground and
// wall catchers. The scene is built once; uploads happen in the first frame, outside the timing.
void BM_ProductSceneFrame(benchmark::State& state) {
  platform::Registry::Get().Reset();
  platform::Registry::Get().log().SetEcho(false);
  std::unique_ptr<platform::gles::GlesBackend> backend;
  std::unique_ptr<parvel::ProductPreviewScene> scene;
  try {
    backend = std::make_unique<platform::gles::GlesBackend>();
    backend->SetProfiling(true);
    parvel::ProductPreviewRequest q;
    q.family = 1;
    q.width = static_cast<int>(state.range(0));
    q.height = static_cast<int>(state.range(1));
    q.msaaSamples = static_cast<int>(state.range(2));
    scene = std::make_unique<parvel::ProductPreviewScene>(q, *backend);
    scene->RenderFrame();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  double shadow = 0.0;
  for (auto _ : state) {
    scene->RenderFrame();
    shadow += backend->lastShadowPassSeconds();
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
