// Mouse services: the driver's set-up and reset, the event handler that
// turns presses and motion into flags, and the pointer calls, which do
// nothing without a driver.
#include "screen/mouse.h"

#include "pc/runtime.h"

namespace screen {
namespace {

// All five event bits of mouse.h, 0x01 through 0x10, so the handler hears every press, release and
// movement.
constexpr uint16_t kAllEvents = 0x1F;
constexpr uint16_t kCentreX = 320, kCentreY = 100;

}  // namespace

void MouseInit() {
  mouse.MousePresent = pc::mouse::Reset() != 0 ? 1 : 0;
  if (!mouse.MousePresent) return;
  // The exit step already in place is kept so MouseShutdown can put it back before resetting the
  // driver.
  mouse.SavedExitStep = pc::CurrentExitStep();
  pc::SetExitStep(MouseShutdown);
  mouse.MouseCursorShown = 0;
  MouseClear();
  pc::mouse::SetEventHandler(kAllEvents, MouseEventHandler);
  // Set so that the first idle pass of a menu shows the pointer.
  mouse.MouseMoved = 1;
}

void MouseEventHandler(const pc::mouse::Event& event) {
  if (event.mask & kLeftPressedBit) {
    mouse.LeftButtonDown = 1;
    const pc::mouse::PressData press = pc::mouse::ButtonPress(0);
    mouse.LeftPressX = press.x;
    mouse.LeftPressY = press.y;
  }
  if (event.mask & kLeftReleasedBit) mouse.LeftButtonDown = 0;
  if (event.mask & kRightPressedBit) mouse.RightButtonDown = 1;
  if (event.mask & kRightReleasedBit) mouse.RightButtonDown = 0;
  if (event.mask & kMouseMovedBit) {
    mouse.MouseMoved = 1;
    // The difference is taken in 16 bits so a wrap of the driver's counter still gives the right
    // step: a last value of 65530 and a new one of 4 add 10.
    const auto counter = static_cast<uint16_t>(event.mickeys_y);
    mouse.MouseMotionY =
        static_cast<int16_t>(mouse.MouseMotionY + static_cast<uint16_t>(counter - mouse.LastMickeyY));
    mouse.LastMickeyY = counter;
  }
}

void MouseShutdown() {
  pc::SetExitStep(mouse.SavedExitStep);
  pc::mouse::SoftwareReset();
}

void MouseShow() {
  if (!mouse.MousePresent) return;
  pc::mouse::ShowCursor();
  mouse.MouseCursorShown = 1;
}

void MouseHide() {
  // Hides only what MouseShow showed, so repeated calls send the driver no extra hide requests.
  if (!mouse.MousePresent || !mouse.MouseCursorShown) return;
  pc::mouse::HideCursor();
  mouse.MouseCursorShown = 0;
}

void MouseClear() {
  mouse.MouseMotionY = 0;
  mouse.LeftButtonDown = 0;
  mouse.RightButtonDown = 0;
}

void MouseCentre() {
  if (mouse.MousePresent) pc::mouse::SetPosition(kCentreX, kCentreY);
}

void ShowPointerIfMoved() {
  if (!mouse.MouseMoved) return;
  MouseShow();
  mouse.MouseMoved = 0;
}

bool MenuInputWaiting() { return pc::KeyWaiting() || mouse.LeftButtonDown || mouse.RightButtonDown; }

void TakeMenuClicks(void (*hit_test)(), uint8_t& key, uint8_t& scan) {
  // The left click is handled before the right one, so when both flags are set the right click's
  // Esc replaces whatever key hit_test left.
  if (mouse.LeftButtonDown) {
    hit_test();
    mouse.LeftButtonDown = 0;
    mouse.MouseMoved = 1;
  }
  if (mouse.RightButtonDown) {
    key = 27;
    scan = 0;
    mouse.RightButtonDown = 0;
    mouse.MouseMoved = 1;
  }
}

}  // namespace screen
