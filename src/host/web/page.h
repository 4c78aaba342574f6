// The calls between the machine and the page's JavaScript host
// (page/zulander-page.js): events in, frames, sound and text out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/capture.h"
#include "host/scale.h"

namespace host::web::page {

// One input event, as the page queued it. The layout is shared with
// zulander-page.js (its writeEvent).
struct Event {
  enum Kind : int32_t { None, KeyDown, KeyUp, Move, Button, Wheel, Stop, Blur };
  int32_t kind = None;
  int32_t text = 0;       // KeyDown: the layout's character, 0 for none
  int32_t modifiers = 0;  // bit 0 Shift, 1 Ctrl, 2 Alt
  int32_t button = 0;     // Button: 0 left, 1 right; bit 8 set when pressed
  float x = 0, y = 0;     // Move: the pointer in output pixels
  float dx = 0, dy = 0;   // Move: its motion in output pixels
  int32_t wheel = 0;      // Wheel: notches away from the reader
  char code[32] = {};     // Key: KeyboardEvent.code
};
static_assert(sizeof(Event) == 68);

// Takes the oldest queued event; false when there is none.
bool NextEvent(Event& event);

// The page's clock (performance.now) in nanoseconds.
int64_t NowNs();
// Hands the browser control for `ms` milliseconds (the program's stack is
// kept meanwhile); events that arrive wait in the page's queue.
void Sleep(int ms);

// The output's size in device pixels.
struct Size {
  int w = 0, h = 0;
};
Size OutputSize();
// Shows a frame in `area` of the output.
void Show(const FramePixels& frame, const Rect& area);
// The frame as the canvas holds it: R, G, B, A bytes.
void ToRgba(const FramePixels& frame, std::vector<uint8_t>& rgba);

// Sound: the page plays (the reader has clicked or pressed a key).
bool SoundOn();
void Play(const int16_t* samples, size_t count);

// The current folder's files to the browser's store, and offered as
// downloads.
void Store();

// A print, as UTF-8 text, to the browser's print dialog.
void Print(std::string_view text);

// The program's text output (lines end in LF); `error`: its standard error.
void Text(std::string_view text, bool error);
// The program has ended with `exit_code`.
void Ended(int exit_code);

// Test mode (the page's ?test): the machine stops at this machine time
// until the test moves it on; -1 outside test mode.
int64_t TestLimitNs();
// Where the machine stands now, for the test.
void Reached(int64_t machine_ns);

}  // namespace host::web::page
