// Mouse services: the flags and counters the driver's event handler keeps,
// and the pointer calls the menus and the viewer make.
#pragma once

#include <cstdint>

namespace screen {

struct MouseState {
  uint8_t MousePresent = 0;
  uint8_t MouseCursorShown = 0;
  uint8_t LeftButtonDown = 0;
  uint8_t RightButtonDown = 0;
  uint16_t LeftPressX = 0;
  uint16_t LeftPressY = 0;
  uint8_t MouseMoved = 0;
  int16_t MouseMotionY = 0;
  uint16_t LastMickeyY = 0;
};
inline MouseState mouse;

void MouseShow();
void MouseHide();
void MouseClear();
void MouseCentre();

}  // namespace screen
