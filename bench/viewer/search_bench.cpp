// What a search costs when nothing is found: the whole section is scanned
// without a screen to show, which must take well under a 70 Hz frame
// (14,268 us).
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "content/content_tables.h"
#include "host/sim/sim_backend.h"
#include "pc/clock.h"
#include "viewer/search.h"

namespace {

constexpr int64_t kHourNs = 3600LL * 1'000'000'000;
constexpr uint16_t kSectionBytes = 64000;

// 400 lines of prose in cells. The word searched for is absent, but its
// first letters are common, so most of the scan compares more than one cell.
std::vector<uint8_t> Section() {
  constexpr std::string_view kProse =
      "the quick brown fox jumps over the lazy dog, then the lazy dog sleeps. ";
  std::vector<uint8_t> cells(kSectionBytes);
  for (size_t i = 0; i < cells.size() / 2; ++i) {
    cells[2 * i] = static_cast<uint8_t>(kProse[i % kProse.size()]);
    cells[2 * i + 1] = 0x07;
  }
  return cells;
}

void BM_SearchSectionForAbsentWord(benchmark::State& st) {
  host::sim::SimBackend backend(kHourNs);
  pc::Boot({}, backend);
  const std::vector<uint8_t> section = Section();
  std::array<content::DayEntry, content::kDayEntries> days{};
  days.back().Start = kSectionBytes;
  for (auto _ : st) {
    const uint8_t result = viewer::SearchArticle("the lazy cat", section.data(), kSectionBytes, days.data());
    benchmark::DoNotOptimize(result);
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * kSectionBytes);
}
BENCHMARK(BM_SearchSectionForAbsentWord)->Unit(benchmark::kMicrosecond);

}  // namespace
