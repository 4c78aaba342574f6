// SDL's pointer events into the shared pointer mapping (host/pointer.h), and
// the host pointer hidden over the picture, where the driver's own pointer
// is the one to see.
#pragma once

#include <SDL2/SDL.h>

#include "host/pointer.h"

namespace host::sdl {

class MouseInput {
 public:
  // At each frame, before the frame's events: what waits from earlier ones,
  // and the host pointer follows the driver's when the program moved it.
  void BeginFrame(SDL_Window* window, SDL_Renderer* renderer);
  // Motion, button and wheel events; false for any other event.
  bool OnEvent(const SDL_Event& e, SDL_Window* window, SDL_Renderer* renderer);
  bool Settled() const { return pointer_.Settled(); }

 private:
  Rect Picture(SDL_Window* window, SDL_Renderer* renderer, float& scale) const;

  PointerInput pointer_;
  int placed_x_ = -1, placed_y_ = -1;  // where the host last put the pointer
};

}  // namespace host::sdl
