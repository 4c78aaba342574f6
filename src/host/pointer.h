// The host's pointer as the PC's mouse, whatever the host: output points map
// to the driver's 640x200 virtual screen through the picture's scaling and
// letterbox, motion becomes mickeys, the wheel scrolls a few mickeys a frame,
// and a click within one frame keeps its release for the next.
#pragma once

#include <cstdint>
#include <utility>

#include "host/scale.h"

namespace host {

// A point of the output (in pixels) on the driver's virtual screen, clamped
// to it; `inside` when the point lies on the picture (PictureArea).
struct VirtualPoint {
  int x = 0, y = 0;
  bool inside = false;
};
VirtualPoint ToVirtual(const Rect& picture, float px, float py);
// The output point at the middle of virtual position (x, y).
struct OutputPoint {
  float x = 0, y = 0;
};
OutputPoint FromVirtual(const Rect& picture, int x, int y);

// One mickey per virtual unit across and per displayed pixel line of the
// 400-line picture down; fractions carry over to the next motion.
class MickeyCounter {
 public:
  std::pair<int, int> Add(const Rect& picture, float dx_px, float dy_px);

 private:
  float rest_x_ = 0, rest_y_ = 0;
};

// A wheel notch is three text lines of motion, 48 mickeys. They reach the
// driver a few per frame, no faster than the viewer scrolls them, so that
// none is lost to its cap on a large motion.
constexpr int kWheelNotchMickeys = 48;
constexpr int kWheelMickeysPerFrame = 8;

class PointerInput {
 public:
  // At each frame, before the frame's events: what waits from earlier ones.
  void BeginFrame();
  // The pointer moved to output point (px, py), by (dx_px, dy_px) pixels;
  // answers where that is on the virtual screen.
  VirtualPoint Move(const Rect& picture, float px, float py, float dx_px, float dy_px);
  // Button 0 is the left, 1 the right.
  void Button(int button, bool down);
  // Notches away from the reader (> 0) scroll up.
  void Wheel(int notches_away);
  // Nothing is left to hand the driver at the coming frames.
  bool Settled() const { return wheel_mickeys_ == 0 && deferred_release_ == 0; }

 private:
  MickeyCounter mickeys_;
  int wheel_mickeys_ = 0;           // still to feed
  uint8_t pressed_this_frame_ = 0;  // bit 0 left, bit 1 right
  uint8_t deferred_release_ = 0;
};

}  // namespace host
