// What the page's test mode reads while the machine stands still: the
// visible text, the state a frame is drawn from (host/capture.h), the
// frame itself, the scroll position and the machine's time.
#include <emscripten.h>

#include <string>
#include <vector>

#include "host/capture.h"
#include "host/web/page.h"
#include "pc/clock.h"
#include "pc/video.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zul_test_text() {
  static std::string text;
  text = host::VisibleText();
  return text.c_str();
}

// The state's bytes; their count in *size.
EMSCRIPTEN_KEEPALIVE const uint8_t* zul_test_state(int* size) {
  static std::vector<uint8_t> state;
  state = host::ScreenState();
  *size = static_cast<int>(state.size());
  return state.data();
}

// The machine's time.
EMSCRIPTEN_KEEPALIVE double zul_test_now_ns() { return static_cast<double>(pc::NowNs()); }

// The first pixel line of the text the adapter shows.
EMSCRIPTEN_KEEPALIVE int zul_test_pixel_line() { return pc::CrtcStartCell() / 80 * 16 + pc::CrtcRowScan(); }

// The frame at the machine's time as the canvas should hold it.
EMSCRIPTEN_KEEPALIVE const uint8_t* zul_test_frame(int* size) {
  static host::FramePixels frame;
  static std::vector<uint8_t> rgba;
  host::RenderPixelsInto(frame, pc::NowNs() / pc::kFrameNs);
  host::web::page::ToRgba(frame, rgba);
  *size = static_cast<int>(rgba.size());
  return rgba.data();
}

}  // extern "C"
