// One frame of the title's rotozoom: 64,000 texel fetches into mode 13h.
// Goal on the Release build: at most 100 us a frame.
#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

#include "host/sim/sim_backend.h"
#include "machine/title_intro.h"
#include "machine/title_picture.h"
#include "pc/clock.h"

namespace {

void BM_DrawRotozoom(benchmark::State& state) {
  // The frame's machine time passes on a virtual clock, at no cost.
  static host::sim::SimBackend backend(std::numeric_limits<int64_t>::max());
  pc::Boot(pc::Config{}, backend);
  std::vector<uint8_t> texture(65536);
  for (int r = 0; r < 200; ++r)
    for (int k = 0; k < 256; ++k)
      texture[static_cast<size_t>((r + 28) * 256 + k)] = machine::TitlePicture[r * 320 + 32 + k];
  machine::title.TitleTexture = texture.data();
  machine::BuildRotationTables();
  // Turning and shrinking as in the intro's last seconds.
  uint16_t t = 250;
  for (auto _ : state) {
    const uint32_t spin = t - 250u;
    machine::DrawRotozoom(0x8000, 0x8000, static_cast<uint16_t>(250 + 2 * spin),
                          static_cast<uint8_t>(spin * spin / 100));
    benchmark::ClobberMemory();
    t = t < 560 ? static_cast<uint16_t>(t + 1) : 250;
  }
  machine::title.TitleTexture = nullptr;
}
BENCHMARK(BM_DrawRotozoom)->Unit(benchmark::kMicrosecond);

}  // namespace
