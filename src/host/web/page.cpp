// The page's side of the calls, written in JavaScript (Emscripten's EM_JS);
// `Zul` is the host object of zulander-page.js.
#include "host/web/page.h"

#include <emscripten.h>

#include <cstring>

namespace {

// Each EM_JS body runs in the page's JavaScript; the C++ wrappers below only convert types around
// these calls.
EM_JS(int, zul_next_event, (void* out), { return Zul.nextEvent(out); });
EM_JS(double, zul_now_ms, (), { return performance.now(); });
EM_JS(int, zul_output_w, (), { return Zul.outputSize()[0]; });
EM_JS(int, zul_output_h, (), { return Zul.outputSize()[1]; });
EM_JS(void, zul_show, (const void* rgba, int w, int h, int x, int y, int aw, int ah),
      { Zul.show(rgba, w, h, x, y, aw, ah); });
EM_JS(int, zul_sound_on, (), { return Zul.soundOn() ? 1 : 0; });
EM_JS(void, zul_play, (const void* samples, int count), { Zul.play(samples, count); });
EM_JS(void, zul_text, (const char* text, int size, int error), { Zul.text(text, size, error); });
EM_JS(void, zul_store, (), { Zul.store(); });
EM_JS(void, zul_print, (const char* text, int size), { Zul.print(text, size); });
EM_JS(void, zul_ended, (int code), { Zul.ended(code); });
EM_JS(double, zul_test_limit_ns, (), { return Zul.testLimitNs(); });
EM_JS(void, zul_reached, (double ns), { Zul.reached(ns); });

}  // namespace

namespace host::web::page {

bool NextEvent(Event& event) {
  // Cleared first, so that any field the page does not write for this event kind reads as zero.
  event = Event{};
  return zul_next_event(&event) != 0;
}

// The page's clock gives milliseconds as a double: 16.5 ms gives 16,500,000 ns.
int64_t NowNs() { return static_cast<int64_t>(zul_now_ms() * 1e6); }

void Sleep(int ms) { emscripten_sleep(static_cast<unsigned>(ms)); }

Size OutputSize() { return {zul_output_w(), zul_output_h()}; }

void Show(const FramePixels& frame, const Rect& area) {
  // The buffer is static so its capacity is kept between frames; zul_show receives a pointer into
  // it.
  static std::vector<uint8_t> rgba;
  ToRgba(frame, rgba);
  zul_show(rgba.data(), frame.width, frame.height, area.x, area.y, area.w, area.h);
}

// 0xFFRRGGBB words to R, G, B, A bytes: on WebAssembly's little-endian
// memory, the words 0xFFBBGGRR.
void ToRgba(const FramePixels& frame, std::vector<uint8_t>& rgba) {
  rgba.resize(frame.pixels.size() * 4);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    const uint32_t p = frame.pixels[i];
    // Green and alpha stay in place while red and blue swap. For example, 0xFF112233 (R 11, G 22,
    // B 33) becomes 0xFF332211, stored as the bytes 11 22 33 FF.
    const uint32_t word = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    std::memcpy(&rgba[i * 4], &word, sizeof word);
  }
}

bool SoundOn() { return zul_sound_on() != 0; }

void Play(const int16_t* samples, size_t count) { zul_play(samples, static_cast<int>(count)); }

void Text(std::string_view text, bool error) {
  zul_text(text.data(), static_cast<int>(text.size()), error ? 1 : 0);
}

void Store() { zul_store(); }

void Print(std::string_view text) { zul_print(text.data(), static_cast<int>(text.size())); }

void Ended(int exit_code) { zul_ended(exit_code); }

int64_t TestLimitNs() {
  const double ns = zul_test_limit_ns();
  // Any negative value from the page means test mode is off and is reported as -1.
  return ns < 0 ? -1 : static_cast<int64_t>(ns);
}

// Sent as a double, JavaScript's number type, which holds whole nanosecond counts exactly up to
// 2^53.
void Reached(int64_t machine_ns) { zul_reached(static_cast<double>(machine_ns)); }

}  // namespace host::web::page
