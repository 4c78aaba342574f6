// The host's pointer, buttons and wheel into the emulated mouse driver.
#include "host/sdl/mouse_input.h"

#include <algorithm>
#include <cmath>

#include "host/scale.h"
#include "pc/mouse.h"

namespace host::sdl {
namespace {

constexpr int kVirtualWidth = 640;
constexpr int kVirtualHeight = 200;
constexpr int kPictureLines = 400;

}  // namespace

SDL_Rect PictureRect(int out_w, int out_h) {
  const Rect area = PictureArea(out_w, out_h);
  return {area.x, area.y, area.w, area.h};
}

VirtualPoint ToVirtual(const SDL_Rect& picture, float px, float py) {
  const float fx = (px - static_cast<float>(picture.x)) * kVirtualWidth / static_cast<float>(picture.w);
  const float fy = (py - static_cast<float>(picture.y)) * kVirtualHeight / static_cast<float>(picture.h);
  VirtualPoint p;
  p.inside = fx >= 0 && fy >= 0 && fx < kVirtualWidth && fy < kVirtualHeight;
  p.x = std::clamp(static_cast<int>(std::floor(fx)), 0, kVirtualWidth - 1);
  p.y = std::clamp(static_cast<int>(std::floor(fy)), 0, kVirtualHeight - 1);
  return p;
}

SDL_FPoint FromVirtual(const SDL_Rect& picture, int x, int y) {
  return {static_cast<float>(picture.x) +
              (static_cast<float>(x) + 0.5f) * static_cast<float>(picture.w) / kVirtualWidth,
          static_cast<float>(picture.y) +
              (static_cast<float>(y) + 0.5f) * static_cast<float>(picture.h) / kVirtualHeight};
}

std::pair<int, int> MickeyCounter::Add(const SDL_Rect& picture, float dx_px, float dy_px) {
  const float mx = rest_x_ + dx_px * kVirtualWidth / static_cast<float>(picture.w);
  const float my = rest_y_ + dy_px * kPictureLines / static_cast<float>(picture.h);
  const int dx = static_cast<int>(mx), dy = static_cast<int>(my);  // towards zero; the rest carries
  rest_x_ = mx - static_cast<float>(dx);
  rest_y_ = my - static_cast<float>(dy);
  return {dx, dy};
}

// The picture in output pixels, and output pixels per window point.
SDL_Rect MouseInput::Picture(SDL_Window* window, SDL_Renderer* renderer, float& scale) const {
  int win_w = 1, win_h = 1, out_w = 1, out_h = 1;
  SDL_GetWindowSize(window, &win_w, &win_h);
  if (!renderer || SDL_GetRendererOutputSize(renderer, &out_w, &out_h) != 0) {
    out_w = win_w;
    out_h = win_h;
  }
  scale = static_cast<float>(out_w) / static_cast<float>(std::max(win_w, 1));
  return PictureRect(out_w, out_h);
}

void MouseInput::BeginFrame(SDL_Window* window, SDL_Renderer* renderer) {
  for (int button = 0; button < 2; ++button) {
    if (deferred_release_ & (1 << button)) pc::mouse::HostButton(button, false);
  }
  deferred_release_ = 0;
  pressed_this_frame_ = 0;

  if (wheel_mickeys_ != 0) {
    const int step = std::clamp(wheel_mickeys_, -kWheelMickeysPerFrame, kWheelMickeysPerFrame);
    wheel_mickeys_ -= step;
    pc::mouse::HostPlace(pc::mouse::PointerX(), pc::mouse::PointerY(), 0, step);
  }

  // The program put the pointer somewhere (the centre, after an article):
  // the host pointer goes there too, while it is over our window.
  const int x = pc::mouse::PointerX(), y = pc::mouse::PointerY();
  if (window && placed_x_ >= 0 && (x != placed_x_ || y != placed_y_) && SDL_GetMouseFocus() == window) {
    float scale = 1;
    const SDL_FPoint p = FromVirtual(Picture(window, renderer, scale), x, y);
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
      const SDL_Rect picture = Picture(window, renderer, scale);
      const VirtualPoint p =
          ToVirtual(picture, static_cast<float>(e.motion.x) * scale, static_cast<float>(e.motion.y) * scale);
      const auto [dx, dy] = mickeys_.Add(picture, static_cast<float>(e.motion.xrel) * scale,
                                         static_cast<float>(e.motion.yrel) * scale);
      SDL_ShowCursor(p.inside ? SDL_DISABLE : SDL_ENABLE);
      pc::mouse::HostPlace(p.x, p.y, dx, dy);
      placed_x_ = pc::mouse::PointerX();
      placed_y_ = pc::mouse::PointerY();
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) return true;
      const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : 1;
      const uint8_t bit = static_cast<uint8_t>(1 << button);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        pc::mouse::HostButton(button, true);
        pressed_this_frame_ |= bit;
      } else if (pressed_this_frame_ & bit) {
        // A click within one frame: the program polls the button's flag, so
        // the release waits for the next frame.
        deferred_release_ |= bit;
      } else {
        pc::mouse::HostButton(button, false);
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      // Away from the reader scrolls up: motion upwards, negative mickeys.
      wheel_mickeys_ -= notches * kWheelNotchMickeys;
      return true;
    }
    default: return false;
  }
}

}  // namespace host::sdl
