#include <benchmark/benchmark.h>

#include <fstream>

#include "resellers/reseller_list.h"

namespace {

// One keystroke in the chooser's search field over the packaged list: every company, town and
// street is folded again.
void BM_ResellerSearchKeystroke(benchmark::State& state) {
  std::ifstream in(PARVEL_CONTENT_DIR "/resellers/parvel_clients.xml", std::ios::binary);
  auto list = parvel::ReadResellerList(in);
  if (!list) {
    state.SkipWithError("packaged list not readable");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(parvel::SearchResellers(list->resellers, "strasse"));
}
BENCHMARK(BM_ResellerSearchKeystroke);

}  // namespace
