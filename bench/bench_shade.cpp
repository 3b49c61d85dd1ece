#include <benchmark/benchmark.h>

#include <memory>

#include "composition/product_preview.h"
#include "composition/shade_study.h"
#include "platform/di/registry.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/webp_animation.h"

// Goals: the hours of shade of a whole day (15-minute samples, 6 x 6 m at 5 cm cells) in at most
// 1 s; the day as an animated WebP of 540 x 960 encoded in at most 5 s and at most 3 MB.

namespace {

struct ShadeScene {
  explicit ShadeScene(int width, int height) {
    platform::Registry::Get().Reset();
    platform::Registry::Get().log().SetEcho(false);
    backend = std::make_unique<platform::gles::GlesBackend>();
    parvel::ProductPreviewRequest q;
    q.family = 1;
    q.dayOfYear = 172;
    q.width = width;
    q.height = height;
    scene = std::make_unique<parvel::ProductPreviewScene>(q, *backend);
    scene->RenderFrame();
  }
  std::unique_ptr<platform::gles::GlesBackend> backend;
  std::unique_ptr<parvel::ProductPreviewScene> scene;
};

// The study alone: the scene (content, model, yard) is built once outside the timing.
void BM_ShadeStudyDay(benchmark::State& state) {
  std::unique_ptr<ShadeScene> s;
  try {
    s = std::make_unique<ShadeScene>(540, 960);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  parvel::ShadeStudyOptions o;
  o.seat = platform::Vec2(0.f, 1.f);
  int samples = 0;
  for (auto _ : state) {
    const parvel::ShadeStudy study = parvel::StudyShade(*s->scene, o);
    samples = static_cast<int>(parvel::ShadeSlots(study.sunrise, study.sunset, o.stepMinutes).size());
    benchmark::DoNotOptimize(study.bandArea);
  }
  state.counters["samples"] = benchmark::Counter(samples);
}

// Encoding the frames of a day (drawn once beforehand) into the animated WebP.
void BM_ShadeAnimationEncode(benchmark::State& state) {
  std::unique_ptr<ShadeScene> s;
  std::vector<platform::RgbImage> frames;
  try {
    s = std::make_unique<ShadeScene>(540, 960);
    for (const auto& slot : parvel::ShadeSlots(5.f, 21.f, 15)) {
      s->scene->SetTimeOfDay(slot.middle());
      s->scene->RenderFrame();
      frames.push_back(s->scene->Capture());
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    platform::WebpAnimation webp(540, 960);
    for (const auto& f : frames) webp.Add(f, 10000 / static_cast<int>(frames.size()));
    bytes = webp.Finish().size();
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames.size()));
  state.counters["MB"] = benchmark::Counter(static_cast<double>(bytes) / 1e6);
}

}  // namespace

BENCHMARK(BM_ShadeStudyDay)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShadeAnimationEncode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
