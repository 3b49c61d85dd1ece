// One pinch frame on a catalogue model: a scale write that updates every axis behaviour (rows of
// copies rebuilt), the re-application of every colour set, and the frame loop that releases the
// replaced copies.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "platform/runtime/world.h"
#include "product/box_volume.h"
#include "product/product.h"
#include "product/product_family.h"
#include "product/product_types.h"

namespace {

using platform::Vec3;

struct Catalogue {
  platform::AssetDatabase db{PARVEL_CONTENT_DIR};
  std::vector<const platform::Node*> models;
  std::vector<std::string> names;
  Catalogue() {
    parvel::RegisterProductTypes(db);
    for (const char* f : {"colors", "animations", "families"})
      db.LoadAssetFile(std::string(PARVEL_CONTENT_DIR) + "/catalogue/" + f + ".assets.json");
    for (const auto* family : db.All<parvel::ProductFamily>())
      for (int i = 0; i < family->productsCount(); ++i) {
        models.push_back(&family->GetPrefab(i));
        names.push_back(family->GetTitle(i));
      }
  }
};

size_t CountNodes(const platform::Node& n) {
  size_t c = 1;
  for (const auto& ch : n.children()) c += CountNodes(*ch);
  return c;
}

void BM_PinchFrame(benchmark::State& state) {
  platform::Registry::Get().Reset();
  Catalogue cat;
  platform::LogCapture quiet;
  platform::World world;
  platform::Node* group = world.CreateGroup("AR");
  platform::Node* node = world.Instantiate(*cat.models[static_cast<size_t>(state.range(0))], group);
  auto* product = node->GetComponent<parvel::Product>();
  product->ManualStart();
  const Vec3 box = node->GetComponent<parvel::BoxVolume>()->size;
  const Vec3 big = product->MaxSize() / box;
  product->SetScale(big);
  world.Step();
  state.SetLabel(cat.names[static_cast<size_t>(state.range(0))] + ", " + std::to_string(CountNodes(*node)) +
                 " nodes");
  int frame = 0;
  for (auto _ : state) {
    // Fingers apart and together by a few per cent, as a pinch moves from frame to frame.
    const float f = 0.94f + 0.06f * static_cast<float>(frame++ % 8) / 7.f;
    product->SetScale(big * f);
    for (int set = 0; set < product->colorSchemesSetsCount(); ++set)
      product->ApplyColorScheme(product->GetColorSchemes(set)[0], set);
    world.Step();
  }
  platform::Registry::Get().Reset();
}
BENCHMARK(BM_PinchFrame)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
