// The host's pointer, buttons and wheel from SDL's events.
#include "host/sdl/mouse_input.h"

#include <algorithm>
#include <cmath>

#include "pc/mouse.h"

namespace host::sdl {

// The picture in output pixels, and output pixels per window point.
Rect MouseInput::Picture(SDL_Window* window, SDL_Renderer* renderer, float& scale) const {
  int win_w = 1, win_h = 1, out_w = 1, out_h = 1;
  SDL_GetWindowSize(window, &win_w, &win_h);
  if (!renderer || SDL_GetRendererOutputSize(renderer, &out_w, &out_h) != 0) {
    out_w = win_w;
    out_h = win_h;
  }
  scale = static_cast<float>(out_w) / static_cast<float>(std::max(win_w, 1));
  return PictureArea(out_w, out_h);
}

void MouseInput::BeginFrame(SDL_Window* window, SDL_Renderer* renderer) {
  pointer_.BeginFrame();
  // The program put the pointer somewhere (the centre, after an article):
  // the host pointer goes there too, while it is over our window.
  const int x = pc::mouse::PointerX(), y = pc::mouse::PointerY();
  if (window && placed_x_ >= 0 && (x != placed_x_ || y != placed_y_) && SDL_GetMouseFocus() == window) {
    float scale = 1;
    const OutputPoint p = FromVirtual(Picture(window, renderer, scale), x, y);
    SDL_WarpMouseInWindow(window, static_cast<int>(std::lround(p.x / scale)),
                          static_cast<int>(std::lround(p.y / scale)));
  }
  placed_x_ = x;
  placed_y_ = y;
}

bool MouseInput::OnEvent(const SDL_Event& e, SDL_Window* window, SDL_Renderer* renderer) {
  float scale = 1;
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      const VirtualPoint p = pointer_.Move(
          Picture(window, renderer, scale), static_cast<float>(e.motion.x) * scale,
          static_cast<float>(e.motion.y) * scale, static_cast<float>(e.motion.xrel) * scale,
          static_cast<float>(e.motion.yrel) * scale);
      SDL_ShowCursor(p.inside ? SDL_DISABLE : SDL_ENABLE);
      placed_x_ = pc::mouse::PointerX();
      placed_y_ = pc::mouse::PointerY();
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT)
        pointer_.Button(e.button.button == SDL_BUTTON_LEFT ? 0 : 1, e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_MOUSEWHEEL:
      pointer_.Wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
      return true;
    default: return false;
  }
}

}  // namespace host::sdl
