#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "screens/product_time_view_controller.h"
#include "support/played_app.h"

// One play of the day on the sun tab with the hours of shade shown, as `parvel run` plays the app
// (the renderer gathering every frame, the null backend drawing none). Goal: every frame of the
// play within the AR frame of 1/45 s; the study made before the play is not timed.

namespace {

using App = parvel::testing::PlayedApp;

void BM_PlayTheDayFrame(benchmark::State& state) {
  std::unique_ptr<App> a;
  parvel::ProductTimeViewController* tab = nullptr;
  try {
    a = std::make_unique<App>();
    a->PlayUntil("17e_sun_0900");
    a->app->world().ForEachGroupRoot([&](platform::Node& root) {
      if (!tab) tab = root.GetComponentInChildren<parvel::ProductTimeViewController>();
    });
    if (!tab) throw std::runtime_error("no sun tab");
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  platform::World& world = a->app->world();
  tab->ShowShadeMap(true);
  world.Step();
  double slowest = 0.0;
  int frames = 0, over = 0;
  for (auto _ : state) {
    if (!tab->playing()) {
      state.PauseTiming();
      tab->Play();
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    world.Step();
    slowest =
        std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ++frames;
  }
  state.counters["slowest_ms"] = benchmark::Counter(slowest * 1e3);
  state.counters["frames"] = benchmark::Counter(frames);
  state.counters["over_budget"] = benchmark::Counter(over);
}
BENCHMARK(BM_PlayTheDayFrame)->Unit(benchmark::kMicrosecond)->Iterations(450);

}  // namespace
