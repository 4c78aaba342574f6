// How long the build spends turning the magazine's sources into the region,
// the tables and the pages (the content tool runs on every source change).
#include <benchmark/benchmark.h>

#include "content_set.h"

namespace {

void BM_BuildContentSet(benchmark::State& state) {
  const std::string manifest = std::string(ZUL_SOURCE_DIR) + "/data/content/magazine/issue.zcm";
  const content::Inputs inputs = {{"program", std::string(ZUL_BUILD_DIR) + "/data/program/zulprog.exe"},
                                   {"pictures", std::string(ZUL_BUILD_DIR) + "/data/pictures"},
                                   {"tunes", std::string(ZUL_SOURCE_DIR) + "/data/tunes"}};
  size_t bytes = 0;
  for (auto _ : state) {
    content::ContentSet set;
    content::Diagnostics diagnostics;
    if (!content::BuildContentSet(manifest, inputs, set, diagnostics)) {
      state.SkipWithError(diagnostics.messages.empty() ? "refused" : diagnostics.messages[0].c_str());
      break;
    }
    bytes = set.blocks.size();
    benchmark::DoNotOptimize(set.blocks.data());
  }
  state.counters["block_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_BuildContentSet)->Unit(benchmark::kMillisecond);

}  // namespace
