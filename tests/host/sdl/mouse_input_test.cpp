// The host pointer as the PC's mouse: window points on the virtual screen
// through the letterbox, mickeys per picture line, the wheel fed a few
// mickeys a frame, and a click within one frame seen by the program.
#include "host/sdl/mouse_input.h"

#include <gtest/gtest.h>

#include "pc/clock.h"
#include "pc/mouse.h"
#include "screen/mouse.h"
#include "support/sim_pc.h"

namespace {

using host::ToVirtual;

host::Rect PictureRect(int w, int h) { return host::PictureArea(w, h); }

TEST(MouseInput, WindowPointsMapThroughTheLetterbox) {
  const struct {
    int out_w, out_h;
    float px, py;
    int x, y;
    bool inside;
  } cases[] = {
      {960, 720, 480, 360, 320, 100, true},  // the middle: column 41, row 13
      {960, 720, 0, 0, 0, 0, true},
      {960, 720, 959.9f, 719.9f, 639, 199, true},
      {960, 720, 1.5f, 3.6f, 1, 1, true},  // 1.5 pixels a unit across, 3.6 down
      {1280, 720, 160, 0, 0, 0, true},     // bars of 160 pixels left and right
      {1280, 720, 100, 10, 0, 2, false},   // on the bar: at the picture's edge
      {1280, 720, 1200, 719, 639, 199, false},
      {960, 1000, 480, 140 + 360, 320, 100, true},  // bars above and below
      {720, 400, 50, 10, 44, 5, true},              // the text frame's size: no bars
      {1440, 800, 1439, 0, 639, 0, true},           // twice the text frame: no bars
  };
  for (const auto& c : cases) {
    const auto p = ToVirtual(PictureRect(c.out_w, c.out_h), c.px, c.py);
    EXPECT_EQ(p.x, c.x) << c.out_w << "x" << c.out_h << " at " << c.px << "," << c.py;
    EXPECT_EQ(p.y, c.y) << c.out_w << "x" << c.out_h << " at " << c.px << "," << c.py;
    EXPECT_EQ(p.inside, c.inside) << c.out_w << "x" << c.out_h << " at " << c.px << "," << c.py;
  }
  // And back to the middle of a unit, wherever the picture stands.
  const host::Rect picture = PictureRect(1280, 720);
  const host::OutputPoint middle = host::FromVirtual(picture, 639, 0);
  const auto p = ToVirtual(picture, middle.x, middle.y);
  EXPECT_EQ(p.x, 639);
  EXPECT_EQ(p.y, 0);
}

TEST(MouseInput, OneMickeyPerPictureLineDown) {
  host::MickeyCounter counter;
  const host::Rect picture = PictureRect(960, 720);  // 1.8 pixels a picture line
  EXPECT_EQ(counter.Add(picture, 0, 720), std::make_pair(0, 400));
  EXPECT_EQ(counter.Add(picture, 0, 0.9f), std::make_pair(0, 0));
  EXPECT_EQ(counter.Add(picture, 0, 0.9f), std::make_pair(0, 1));  // the fractions add up
  EXPECT_EQ(counter.Add(picture, 960, -1.8f), std::make_pair(640, -1));
}

SDL_Event Wheel(int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}

SDL_Event Button(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  return e;
}

TEST(MouseInput, WheelNotchesAreFortyEightMickeysEightAFrame) {
  test::SimPc pc;
  screen::MouseInit();
  host::sdl::MouseInput input;
  ASSERT_TRUE(input.OnEvent(Wheel(-1), nullptr, nullptr));  // towards the reader: down
  std::vector<int> sums;
  for (int frame = 0; frame < 8; ++frame) {
    input.BeginFrame(nullptr, nullptr);
    pc::AdvanceTo(pc::NowNs() + pc::kFrameNs);
    sums.push_back(screen::mouse.MouseMotionY);
  }
  EXPECT_EQ(sums, (std::vector<int>{8, 16, 24, 32, 40, 48, 48, 48}));
  input.OnEvent(Wheel(2), nullptr, nullptr);
  for (int frame = 0; frame < 12; ++frame) input.BeginFrame(nullptr, nullptr);
  pc::AdvanceTo(pc::NowNs() + pc::kFrameNs);
  EXPECT_EQ(screen::mouse.MouseMotionY, 48 - 96);
  EXPECT_EQ(pc::mouse::PointerY(), 100) << "the wheel does not move the pointer";
}

TEST(MouseInput, AClickWithinOneFrameReleasesInTheNext) {
  test::SimPc pc;
  screen::MouseInit();
  host::sdl::MouseInput input;
  input.BeginFrame(nullptr, nullptr);
  input.OnEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), nullptr, nullptr);
  input.OnEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT), nullptr, nullptr);
  pc::AdvanceTo(pc::NowNs() + pc::kFrameNs);
  EXPECT_EQ(screen::mouse.RightButtonDown, 1);
  input.BeginFrame(nullptr, nullptr);
  pc::AdvanceTo(pc::NowNs() + pc::kFrameNs);
  EXPECT_EQ(screen::mouse.RightButtonDown, 0);
  // Held across frames, it is let go when the host lets go.
  input.OnEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), nullptr, nullptr);
  input.BeginFrame(nullptr, nullptr);
  input.OnEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), nullptr, nullptr);
  pc::AdvanceTo(pc::NowNs() + pc::kFrameNs);
  EXPECT_EQ(screen::mouse.LeftButtonDown, 0);
}

}  // namespace
