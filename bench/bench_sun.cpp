// The scene sun is placed every frame: what an unchanged frame and a changed one cost.
#include <benchmark/benchmark.h>

#include "platform/content/asset_database.h"
#include "platform/scene/node.h"
#include "sun/sun_light.h"
#include "sun/sun_light_calculation.h"
#include "sun/sun_types.h"

namespace {

// Declaration order matters here: db and sun are ready before the constructor body uses them, and
// calc is destroyed first, then the nodes, then the database they were made from.
struct PlacedSun {
  PlacedSun() {
    parvel::RegisterSunTypes(db);
    calc =
        parvel::SunLightCalculation::CreateFromJSON(db.ReadResourceText(parvel::SunLight::kSunDataResource));
    // Each of the three creators may return null; that part is then left out.
    if (auto n = calc->CreateSkyboxLight(platform::Vec3(0.f), 0u, sun, db, nullptr))
      sun.AddChild(std::move(n));
    if (auto n = calc->CreateLensFlare(platform::Vec3(0.f), sun, db)) sun.AddChild(std::move(n));
    if (auto n = calc->CreateSceneLight(platform::Vec3(0.f), ~0u, sun, db)) sun.AddChild(std::move(n));
  }
  platform::AssetDatabase db{PARVEL_CONTENT_DIR};
  platform::Node sun{"Sun"};
  std::unique_ptr<parvel::SunLightCalculation> calc;
};

void BM_SetSunUnchanged(benchmark::State& state) {
  PlacedSun s;
  // A first call outside the timing, so that every timed call repeats arguments already set.
  s.calc->SetSun(50.08f, 14.42f, 1.f, 172, 12.f, 0.f, 0.f, 0.f, false);
  for (auto _ : state) {
    s.calc->SetSun(50.08f, 14.42f, 1.f, 172, 12.f, 0.f, 0.f, 0.f, false);
    benchmark::DoNotOptimize(s.calc->sunAltitude);
  }
}
BENCHMARK(BM_SetSunUnchanged);

void BM_SetSunTimeRunning(benchmark::State& state) {
  PlacedSun s;
  float t = 0.f;
  for (auto _ : state) {
    // Time advances by 1/3600 of an hour, one second, per call and returns to 0 after reaching 24,
    // so no call repeats the time before it.
    t = t < 24.f ? t + 1.f / 3600.f : 0.f;
    s.calc->SetSun(50.08f, 14.42f, 1.f, 172, t, 0.f, 0.f, 0.f, false);
    benchmark::DoNotOptimize(s.calc->sunAltitude);
  }
}
BENCHMARK(BM_SetSunTimeRunning);

}  // namespace
