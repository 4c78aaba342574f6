// Rendering one adapter frame: 720x400 text with blink and cursor, and 320x200.
#include <benchmark/benchmark.h>

#include <limits>

#include "host/capture.h"
#include "pc/backend.h"
#include "pc/clock.h"
#include "pc/video.h"

namespace {

class StillBackend : public pc::Backend {
 public:
  bool HasDisplay() const override { return true; }
  int64_t Advance(int64_t t_ns) override { return t_ns; }
  int64_t NextWakeNs() const override { return std::numeric_limits<int64_t>::max(); }
};

void Setup(uint8_t mode) {
  static StillBackend backend;
  pc::Boot(pc::Config{}, backend);
  pc::VideoState& v = pc::Video();
  v.mode = mode;
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245 + 12345;
    return static_cast<uint8_t>(seed >> 16);
  };
  for (auto& b : v.text) b = next();
  for (auto& b : v.graphics) b = next();
  for (auto& b : v.font) b = next();
  for (auto& b : v.dac) b = next() & 63;
  v.cursor_start = 13;
  v.cursor_end = 14;
  v.crtc[0x08] = 7;  // a row scan, so 26 rows are drawn
}

void BM_RenderTextFrame(benchmark::State& state) {
  Setup(0x03);
  host::Frame frame;
  int64_t n = 0;
  for (auto _ : state) {
    host::RenderFrameInto(frame, n++);
    benchmark::DoNotOptimize(frame.rgb.data());
  }
}
BENCHMARK(BM_RenderTextFrame)->Unit(benchmark::kMillisecond);

void BM_RenderGraphicsFrame(benchmark::State& state) {
  Setup(0x13);
  host::Frame frame;
  for (auto _ : state) {
    host::RenderFrameInto(frame, 0);
    benchmark::DoNotOptimize(frame.rgb.data());
  }
}
BENCHMARK(BM_RenderGraphicsFrame)->Unit(benchmark::kMillisecond);

}  // namespace
