// What the page's test mode reads while the machine stands still: the
// visible text and the state a frame is drawn from (host/capture.h).
#include <emscripten.h>

#include <string>
#include <vector>

#include "host/capture.h"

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

}  // extern "C"
