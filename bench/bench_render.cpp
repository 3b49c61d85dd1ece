#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "composition/product_preview.h"
#include "platform/di/registry.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/png.h"
#include "platform/render/primitives.h"
#include "platform/render/render_error.h"

// Goal: a frame of the product scene costs at most 1.5 times the floor of the same run, the
// floor being what this machine needs for one full-screen quad with 3x3 PCF at the same size
// and multisampling. Each frame case measures its floor beside it (counter floor_ms, and the
// ratio), so that a loaded machine shifts both alike.

namespace {

// One full-screen quad through the shadow catcher's program: nine shadow-map taps a pixel over
// the whole screen, blended, resolved.
class FloorFrame {
 public:
  FloorFrame(int width, int height, int samples) {
    quad_ = platform::MakeQuadMesh(platform::Vec2(2.f));
    material_.shader = "ShadowCatcher";
    frame_.width = width;
    frame_.height = height;
    frame_.msaaSamples = samples;
    frame_.lights.push_back({});
    frame_.shadow.enabled = true;
    frame_.shadow.light = 0;
    frame_.shadow.mapSize = 2048;
    platform::MeshDraw d;
    d.mesh = quad_;
    d.material = &material_;
    d.castShadows = false;
    frame_.catchers.push_back(d);
  }
  void Render() { backend_.Render(frame_); }
  // Milliseconds a floor frame takes, the median of a few after a first one.
  double Measure(int frames = 7) {
    Render();
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
      const auto start = std::chrono::steady_clock::now();
      Render();
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  }
  platform::gles::GlesBackend& backend() { return backend_; }

 private:
  platform::gles::GlesBackend backend_;
  std::shared_ptr<platform::Mesh> quad_;
  platform::Material material_;
  platform::RenderFrame frame_;
};

void BM_FloorFrame(benchmark::State& state) {
  std::unique_ptr<FloorFrame> floor;
  try {
    floor = std::make_unique<FloorFrame>(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                         static_cast<int>(state.range(2)));
    floor->backend().SetProfiling(true);
    floor->Render();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) floor->Render();
}

// One frame of the edited product scene: the packaged yard drawn as the camera image from the
// start pose, the catalogue's first awning on the facade, the sun's shadow map and the ground and
// wall catchers. The scene is built once; uploads happen in the first frame, outside the timing.
void BM_ProductSceneFrame(benchmark::State& state) {
  platform::Registry::Get().Reset();
  platform::Registry::Get().log().SetEcho(false);
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const int samples = static_cast<int>(state.range(2));
  std::unique_ptr<platform::gles::GlesBackend> backend;
  std::unique_ptr<parvel::ProductPreviewScene> scene;
  double floorMs = 0.0;
  try {
    backend = std::make_unique<platform::gles::GlesBackend>();
    backend->SetProfiling(true);
    parvel::ProductPreviewRequest q;
    q.family = 1;
    q.width = width;
    q.height = height;
    q.msaaSamples = samples;
    scene = std::make_unique<parvel::ProductPreviewScene>(q, *backend);
    scene->RenderFrame();
    FloorFrame floor(width, height, samples);
    floor.backend().SetProfiling(true);
    floorMs = floor.Measure();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  double shadow = 0.0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    scene->RenderFrame();
    shadow += backend->lastShadowPassSeconds();
  }
  const double n = static_cast<double>(state.iterations());
  const double frameMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / n;
  state.counters["shadow_ms"] = benchmark::Counter(shadow * 1e3 / n);
  state.counters["floor_ms"] = benchmark::Counter(floorMs);
  state.counters["x_floor"] = benchmark::Counter(frameMs / floorMs);
}

// Width, height, MSAA samples (4 as the app runs; 1 shows what multisampling costs).
#define PARVEL_FRAME_SIZES(b) \
  b->Args({720, 1280, 4})->Args({1170, 2532, 4})->Args({720, 1280, 1})->Args({1170, 2532, 1})
PARVEL_FRAME_SIZES(BENCHMARK(BM_FloorFrame))->Unit(benchmark::kMillisecond)->UseRealTime();
PARVEL_FRAME_SIZES(BENCHMARK(BM_ProductSceneFrame))->Unit(benchmark::kMillisecond)->UseRealTime();

// Goal: the screen read back and written as PNG bytes at 1080 x 1920 within 60 ms.
void BM_CaptureAndPng(benchmark::State& state) {
  platform::Registry::Get().Reset();
  platform::Registry::Get().log().SetEcho(false);
  std::unique_ptr<platform::gles::GlesBackend> backend;
  std::unique_ptr<parvel::ProductPreviewScene> scene;
  try {
    backend = std::make_unique<platform::gles::GlesBackend>();
    parvel::ProductPreviewRequest q;
    q.family = 1;
    scene = std::make_unique<parvel::ProductPreviewScene>(q, *backend);
    scene->RenderFrame();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  size_t bytes = 0;
  double read = 0.0, encode = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const platform::RgbImage picture = scene->Capture();
    const auto readBack = std::chrono::steady_clock::now();
    bytes = platform::EncodePng(picture).size();
    read += std::chrono::duration<double, std::milli>(readBack - start).count();
    encode += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - readBack).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["png_kb"] = benchmark::Counter(static_cast<double>(bytes) / 1024.0);
  state.counters["read_ms"] = benchmark::Counter(read / n);
  state.counters["encode_ms"] = benchmark::Counter(encode / n);
}
BENCHMARK(BM_CaptureAndPng)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
