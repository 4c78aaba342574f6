// Rendering one adapter frame (720x400 text with blink and cursor, and
// 320x200), and scaling it into the picture of common window sizes.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/capture.h"
#include "host/scale.h"
#include "pc/video.h"
#include "support/still_machine.h"

namespace {

void Setup(uint8_t mode) {
  static test::StillMachine machine;
  pc::VideoState& v = machine.Boot(mode);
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
  host::FramePixels frame;
  int64_t n = 0;
  for (auto _ : state) {
    host::RenderPixelsInto(frame, n++);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_RenderTextFrame)->Unit(benchmark::kMillisecond);

void BM_RenderGraphicsFrame(benchmark::State& state) {
  Setup(0x13);
  host::FramePixels frame;
  for (auto _ : state) {
    host::RenderPixelsInto(frame, 0);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_RenderGraphicsFrame)->Unit(benchmark::kMillisecond);

// Render and scale into a window of range(0) x range(1); range(2) is the
// video mode. In text mode the screen scrolls up a pixel line a frame, as
// when Down is held in an article, and the frame before is kept, as the
// window does.
void BM_RenderAndScale(benchmark::State& state) {
  Setup(static_cast<uint8_t>(state.range(2)));
  pc::VideoState& v = pc::Video();
  const bool text = v.mode == 0x03;
  const int out_w = static_cast<int>(state.range(0)), out_h = static_cast<int>(state.range(1));
  const host::Rect picture = host::PictureArea(out_w, out_h);
  std::vector<uint32_t> window(static_cast<size_t>(out_w) * out_h);
  host::FramePixels frames[2];
  host::PictureScaler scaler;
  int64_t n = 0;
  for (auto _ : state) {
    host::FramePixels& frame = frames[n % 2];
    const host::FramePixels& previous = frames[(n + 1) % 2];
    host::RenderPixelsInto(frame, text ? 0 : n);  // no blink or cursor phases
    scaler.Prepare(frame.width, frame.height, picture.w, picture.h);
    scaler.Scale(frame.pixels.data(), reinterpret_cast<uint8_t*>(&window[picture.y * out_w + picture.x]),
                 out_w * 4, n > 0 ? previous.pixels.data() : nullptr, text ? 1 : 0);
    benchmark::DoNotOptimize(window.data());
    ++n;
    if (text && ++v.crtc[0x08] == 16) {
      v.crtc[0x08] = 0;
      const uint16_t start = static_cast<uint16_t>(pc::CrtcStartCell() + 80);
      v.crtc[0x0C] = static_cast<uint8_t>(start >> 8);
      v.crtc[0x0D] = static_cast<uint8_t>(start);
    }
  }
}
BENCHMARK(BM_RenderAndScale)
    ->ArgsProduct({{640}, {480}, {0x03, 0x13}})
    ->Args({720, 400, 0x03})
    ->Args({960, 720, 0x03})
    ->Args({960, 720, 0x13})
    ->Args({1920, 1080, 0x03})
    ->Args({1920, 1080, 0x13})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
