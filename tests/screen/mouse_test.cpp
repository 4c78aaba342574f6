// Mouse services: the driver's calls to the event handler and the flags and
// sums they leave; the pointer calls; set-up and reset.
#include "screen/mouse.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/clock.h"
#include "pc/mouse.h"
#include "pc/runtime.h"
#include "support/sim_pc.h"

namespace {

using test::kMs;

struct HandlerCase {
  const char* what;
  bool driver;
  const char* script;                   // input through the driver
  std::vector<pc::mouse::Event> calls;  // or the handler called as the driver calls it
  int64_t run_ms;
  uint8_t left, right;
  uint16_t press_x, press_y;
  uint8_t moved;
  int16_t motion;
};

// The registers of one driver call: the event mask and the vertical counter.
pc::mouse::Event Call(uint16_t mask, int16_t counter_y = 0) {
  pc::mouse::Event e{};
  e.mask = mask;
  e.mickeys_y = counter_y;
  return e;
}

TEST(MouseEventHandler, FlagsAndSums) {
  const HandlerCase cases[] = {
      // From the centre (320, 100) up to the cell's corner: 4 units, 8 mickeys.
      {"left press at 41,13, held", true, "mouse click left 41 13", {}, 20, 1, 0, 320, 96, 1, -8},
      {"left press, then its release", true, "mouse click left 41 13", {}, 60, 0, 0, 320, 96, 1, -8},
      {"right press held", true, "mouse click right", {}, 20, 0, 1, 0, 0, 0, 0},
      {"5 mickeys down, 8 up", true, "mouse move 0 5\nmouse move 0 -8", {}, 10, 0, 0, 0, 0, 1, -3},
      {"press and release in one call", true, "", {Call(0x06), Call(0x18)}, 0, 0, 0, 0, 0, 0, 0},
      {"differences of the raw counter", true, "", {Call(0x01, -5), Call(0x01, 3)}, 0, 0, 0, 0, 0, 1, 3},
      {"no driver", false, "mouse click left 41 13\nmouse move 0 5", {}, 20, 0, 0, 0, 0, 0, 0},
  };
  for (const HandlerCase& c : cases) {
    pc::Config config;
    config.mouse = c.driver;
    test::SimPc pc(config);
    screen::MouseInit();
    screen::mouse.MouseMoved = 0;  // MouseInit's, for the first menu
    if (*c.script) pc.Script(c.script);
    pc::AdvanceTo(pc::NowNs() + c.run_ms * kMs);
    for (const pc::mouse::Event& e : c.calls) screen::MouseEventHandler(e);
    const screen::MouseState& m = screen::mouse;
    EXPECT_EQ(m.LeftButtonDown, c.left) << c.what;
    EXPECT_EQ(m.RightButtonDown, c.right) << c.what;
    EXPECT_EQ(m.LeftPressX, c.press_x) << c.what;
    EXPECT_EQ(m.LeftPressY, c.press_y) << c.what;
    EXPECT_EQ(m.MouseMoved, c.moved) << c.what;
    EXPECT_EQ(m.MouseMotionY, c.motion) << c.what;
  }
  EXPECT_EQ(320 / 8 + 1, 41);
  EXPECT_EQ(96 / 8 + 1, 13);
}

TEST(MouseServices, ShowAndHideCallTheDriverOncePerChange) {
  test::SimPc pc;
  screen::MouseInit();
  ASSERT_EQ(screen::mouse.MousePresent, 1);
  EXPECT_EQ(screen::mouse.MouseMoved, 1) << "the first menu shows the pointer";
  EXPECT_FALSE(pc::mouse::PointerVisible()) << "start-up never shows it";
  screen::MouseShow();
  screen::MouseShow();
  EXPECT_TRUE(pc::mouse::PointerVisible());
  screen::MouseHide();
  screen::MouseHide();  // hides once: one show brings it back
  EXPECT_FALSE(pc::mouse::PointerVisible());
  screen::MouseShow();
  EXPECT_TRUE(pc::mouse::PointerVisible());

  pc::mouse::HostMoveTo(8, 8);
  screen::MouseCentre();
  EXPECT_EQ(pc::mouse::PointerX(), 320);
  EXPECT_EQ(pc::mouse::PointerY(), 100);
}

TEST(MouseServices, ShutdownResetsTheDriverThenRunsTheStepsBeforeIt) {
  test::SimPc pc;
  static bool pointer_at_earlier_step = true;
  pc::SetExitStep([] {
    pc::SetExitStep(nullptr);
    pointer_at_earlier_step = pc::mouse::PointerVisible();
  });
  screen::MouseInit();
  screen::MouseShow();
  ASSERT_EQ(pc::CurrentExitStep(), screen::MouseShutdown);
  while (const pc::ExitStep step = pc::CurrentExitStep()) step();
  EXPECT_FALSE(pointer_at_earlier_step);
  // The reset took the handler away: a click leaves the flags alone.
  pc.Script("mouse click left 1 1");
  pc::AdvanceTo(pc::NowNs() + 20 * kMs);
  EXPECT_EQ(screen::mouse.LeftButtonDown, 0);
}

TEST(MouseServices, WithoutADriverNothingIsCalledAndNoStepRegistered) {
  pc::Config config;
  config.mouse = false;
  test::SimPc pc(config);
  screen::MouseInit();
  EXPECT_EQ(screen::mouse.MousePresent, 0);
  EXPECT_EQ(pc::CurrentExitStep(), nullptr);
  screen::MouseShow();
  EXPECT_EQ(screen::mouse.MouseCursorShown, 0);
  EXPECT_FALSE(pc::mouse::PointerVisible());
}

}  // namespace
