#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "alloc_counter.h"
#include "platform/runtime/world.h"
#include "support/played_app.h"

// The app as `parvel run` plays it, the renderer gathering every frame and drawing only those
// read back (the screenshot's, on the null backend: no GPU). Goals: the typical run without pictures at least
// 20 times real time; an idle frame in the wall and the product states within 50 us and without a heap
// allocation.

namespace {

using App = parvel::testing::PlayedApp;

void IdleFrames(benchmark::State& state, const char* before) {
  std::unique_ptr<App> a;
  try {
    a = std::make_unique<App>();
    a->PlayUntil(before);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  platform::World& world = a->app->world();
  // Settle: transitions and the product screen's hint sequence (13 s) done.
  for (int i = 0; i < 15 * 45; ++i) world.Step();
  const uint64_t before_ = bench::Allocations();
  for (auto _ : state) world.Step();
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(bench::Allocations() - before_) / static_cast<double>(state.iterations()));
}

// The wall being built (the second point followed), and the product standing on it being edited.
void BM_IdleFrameWall(benchmark::State& state) {
  IdleFrames(state, "05_second_point");
}
void BM_IdleFrameProduct(benchmark::State& state) {
  IdleFrames(state, "07_placed");
}
BENCHMARK(BM_IdleFrameWall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameProduct)->Unit(benchmark::kMicrosecond);

// The whole typical run without its pictures; x_real_time: simulated seconds per wall second.
void BM_TypicalRunWithoutPictures(benchmark::State& state) {
  double simulated = 0.0, wall = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<App> a;
    try {
      a = std::make_unique<App>();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    try {
      a->PlayUntil("");
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += a->app->world().clock().time;
    state.PauseTiming();
    a.reset();
    state.ResumeTiming();
  }
  state.counters["x_real_time"] = benchmark::Counter(simulated / wall);
}
BENCHMARK(BM_TypicalRunWithoutPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
