// Mouse services: the pointer calls, which do nothing without a driver.
#include "screen/mouse.h"

#include "pc/mouse.h"

namespace screen {

void MouseShow() {
  if (!mouse.MousePresent) return;
  pc::mouse::ShowCursor();
  mouse.MouseCursorShown = 1;
}

void MouseHide() {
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
  if (mouse.MousePresent) pc::mouse::SetPosition(320, 100);
}

}  // namespace screen
