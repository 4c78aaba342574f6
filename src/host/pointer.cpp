// The host's pointer, buttons and wheel into the emulated mouse driver.
#include "host/pointer.h"

#include <algorithm>
#include <cmath>

#include "pc/mouse.h"

namespace host {
namespace {

constexpr int kVirtualWidth = 640;
// The virtual screen has 200 rows, but motion counts the picture's 400 lines, so a vertical drag
// yields twice as many mickeys as virtual rows crossed.
constexpr int kVirtualHeight = 200;
constexpr int kPictureLines = 400;

}  // namespace

VirtualPoint ToVirtual(const Rect& picture, float px, float py) {
  // With picture x=80 and w=1280, px=720 gives (720-80)*640/1280 = 320.
  const float fx = (px - static_cast<float>(picture.x)) * kVirtualWidth / static_cast<float>(picture.w);
  const float fy = (py - static_cast<float>(picture.y)) * kVirtualHeight / static_cast<float>(picture.h);
  VirtualPoint p;
  // Tested before clamping, so a point in the letterbox is reported outside while x and y still
  // snap to the nearest edge.
  p.inside = fx >= 0 && fy >= 0 && fx < kVirtualWidth && fy < kVirtualHeight;
  p.x = std::clamp(static_cast<int>(std::floor(fx)), 0, kVirtualWidth - 1);
  p.y = std::clamp(static_cast<int>(std::floor(fy)), 0, kVirtualHeight - 1);
  return p;
}

OutputPoint FromVirtual(const Rect& picture, int x, int y) {
  // The 0.5 aims at the middle of the unit: with x=80 and w=1280, x=320 gives 80 + 320.5*2 = 721.
  return {static_cast<float>(picture.x) +
              (static_cast<float>(x) + 0.5f) * static_cast<float>(picture.w) / kVirtualWidth,
          static_cast<float>(picture.y) +
              (static_cast<float>(y) + 0.5f) * static_cast<float>(picture.h) / kVirtualHeight};
}

std::pair<int, int> MickeyCounter::Add(const Rect& picture, float dx_px, float dy_px) {
  const float mx = rest_x_ + dx_px * kVirtualWidth / static_cast<float>(picture.w);
  const float my = rest_y_ + dy_px * kPictureLines / static_cast<float>(picture.h);
  // Two moves of 0.7 mickeys give 0 and then 1, leaving 0.4; a move of -0.7 gives 0 and keeps
  // -0.7.
  const int dx = static_cast<int>(mx), dy = static_cast<int>(my);  // towards zero; the rest carries
  rest_x_ = mx - static_cast<float>(dx);
  rest_y_ = my - static_cast<float>(dy);
  return {dx, dy};
}

void PointerInput::BeginFrame() {
  // Releases deferred from a click in the previous frame reach the driver before any of this
  // frame's events.
  for (int button = 0; button < 2; ++button) {
    if (deferred_release_ & (1 << button)) pc::mouse::HostButton(button, false);
  }
  deferred_release_ = 0;
  pressed_this_frame_ = 0;

  if (wheel_mickeys_ != 0) {
    const int step = std::clamp(wheel_mickeys_, -kWheelMickeysPerFrame, kWheelMickeysPerFrame);
    wheel_mickeys_ -= step;
    // The pointer stays where it is, so only the motion counters change. One notch away (-48)
    // arrives as -8 over six frames.
    pc::mouse::HostPlace(pc::mouse::PointerX(), pc::mouse::PointerY(), 0, step);
  }
}

VirtualPoint PointerInput::Move(const Rect& picture, float px, float py, float dx_px, float dy_px) {
  const VirtualPoint p = ToVirtual(picture, px, py);
  const auto [dx, dy] = mickeys_.Add(picture, dx_px, dy_px);
  pc::mouse::HostPlace(p.x, p.y, dx, dy);
  return p;
}

void PointerInput::Button(int button, bool down) {
  const uint8_t bit = static_cast<uint8_t>(1 << button);
  if (down) {
    pc::mouse::HostButton(button, true);
    // Marks the button so that a release later in this same frame is held back by the next branch.
    pressed_this_frame_ |= bit;
  } else if (pressed_this_frame_ & bit) {
    // A click within one frame: the program polls the button's flag, so
    // the release waits for the next frame.
    deferred_release_ |= bit;
  } else {
    pc::mouse::HostButton(button, false);
  }
}

// Away from the reader scrolls up: motion upwards, negative mickeys.
void PointerInput::Wheel(int notches_away) { wheel_mickeys_ -= notches_away * kWheelNotchMickeys; }

}  // namespace host
