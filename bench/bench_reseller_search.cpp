#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <fmt/format.h>

#include "resellers/calc_distance.h"
#include "resellers/reseller_list.h"

// Goals for a list of 10 000 resellers: reading and sorting it by distance within 50 ms, one
// keystroke in the chooser's search within 2 ms.

namespace {

// A list file of n resellers around Munich with German and French names, streets and towns.
std::string GeneratedList(int n) {
  static const char* const kCompanies[] = {"Sonnenschutz", "Markisen", "Storen", "Volets", "Rollladen"};
  static const char* const kTowns[] = {"München", "Zürich", "Genève", "Straßburg", "Köln", "Besançon"};
  static const char* const kStreets[] = {"Hauptstraße", "Rue de l'Église", "Bahnhofstrasse",
                                         "Allée des Tilleuls"};
  std::string xml = "<channel>";
  for (int i = 0; i < n; ++i)
    xml += fmt::format(
        "<item><company>{} {} GmbH</company><street>{} {}</street><town>{}</town><zip>{:05d}</zip>"
        "<tel>+49 89 {:07d}</tel><email>info{}@example.com</email><latitude>{:.5f}</latitude>"
        "<longitude>{:.5f}</longitude></item>",
        kCompanies[i % 5], i, kStreets[i % 4], i % 200, kTowns[i % 6], 10000 + i % 89999, i, i,
        47.0 + (i * 7919 % 20000) / 10000.0, 9.0 + (i * 104729 % 40000) / 10000.0);
  return xml + "</channel>";
}

void BM_ResellerListLoadAndSort(benchmark::State& state) {
  const std::string xml = GeneratedList(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto list = parvel::ReadResellerList(xml);
    if (!list) {
      state.SkipWithError("generated list not readable");
      return;
    }
    for (auto& r : list->resellers)
      r.distance = static_cast<float>(
          parvel::CalcDistance(48.137f, 11.575f, r.latitudeAsFloat(), r.longitudeAsFloat()));
    parvel::SortByDistance(list->resellers, -1);
    const parvel::ResellerSearchIndex index(list->resellers);
    benchmark::DoNotOptimize(index.size());
  }
}
BENCHMARK(BM_ResellerListLoadAndSort)->Arg(10000)->Unit(benchmark::kMillisecond);

// One keystroke: the folded text searched in the fields folded at load.
void BM_ResellerSearchKeystroke(benchmark::State& state) {
  auto list = parvel::ReadResellerList(GeneratedList(static_cast<int>(state.range(0))));
  if (!list) {
    state.SkipWithError("generated list not readable");
    return;
  }
  const parvel::ResellerSearchIndex index(list->resellers);
  for (auto _ : state) benchmark::DoNotOptimize(index.Search("strasse"));
}
BENCHMARK(BM_ResellerSearchKeystroke)->Arg(40)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The packaged list, for comparison with earlier figures.
void BM_ResellerSearchKeystrokePackaged(benchmark::State& state) {
  std::ifstream in(PARVEL_CONTENT_DIR "/resellers/parvel_clients.xml", std::ios::binary);
  auto list = parvel::ReadResellerList(in);
  if (!list) {
    state.SkipWithError("packaged list not readable");
    return;
  }
  const parvel::ResellerSearchIndex index(list->resellers);
  for (auto _ : state) benchmark::DoNotOptimize(index.Search("strasse"));
}
BENCHMARK(BM_ResellerSearchKeystrokePackaged)->Unit(benchmark::kMicrosecond);

}  // namespace
