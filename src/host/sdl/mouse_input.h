// The host's pointer as the PC's mouse: window points map to the driver's
// 640x200 virtual screen through the picture's scaling and letterbox, motion
// becomes mickeys, the wheel scrolls, and the host pointer hides over the
// picture, where the driver's own pointer is the one to see.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <utility>

namespace host::sdl {

// Where the picture is drawn in an output of out_w x out_h pixels
// (host::PictureArea).
SDL_Rect PictureRect(int out_w, int out_h);

// A point of the output (in pixels) on the driver's virtual screen, clamped
// to it; `inside` when the point lies on the picture.
struct VirtualPoint {
  int x = 0, y = 0;
  bool inside = false;
};
VirtualPoint ToVirtual(const SDL_Rect& picture, float px, float py);
// The output point at the middle of virtual position (x, y).
SDL_FPoint FromVirtual(const SDL_Rect& picture, int x, int y);

// One mickey per virtual unit across and per displayed pixel line of the
// 400-line picture down; fractions carry over to the next motion.
class MickeyCounter {
 public:
  std::pair<int, int> Add(const SDL_Rect& picture, float dx_px, float dy_px);

 private:
  float rest_x_ = 0, rest_y_ = 0;
};

// A wheel notch is three text lines of motion, 48 mickeys. They reach the
// driver a few per frame, no faster than the viewer scrolls them, so that
// none is lost to its cap on a large motion.
constexpr int kWheelNotchMickeys = 48;
constexpr int kWheelMickeysPerFrame = 8;

class MouseInput {
 public:
  // At each frame, before the frame's events: what waits from earlier ones,
  // and the host pointer follows the driver's when the program moved it.
  void BeginFrame(SDL_Window* window, SDL_Renderer* renderer);
  // Motion, button and wheel events; false for any other event.
  bool OnEvent(const SDL_Event& e, SDL_Window* window, SDL_Renderer* renderer);
  // Nothing is left to hand the driver at the coming frames.
  bool Settled() const { return wheel_mickeys_ == 0 && deferred_release_ == 0; }

 private:
  SDL_Rect Picture(SDL_Window* window, SDL_Renderer* renderer, float& scale) const;

  MickeyCounter mickeys_;
  int wheel_mickeys_ = 0;           // still to feed
  uint8_t pressed_this_frame_ = 0;  // bit 0 left, bit 1 right
  uint8_t deferred_release_ = 0;
  int placed_x_ = -1, placed_y_ = -1;  // where the host last put the pointer
};

}  // namespace host::sdl
