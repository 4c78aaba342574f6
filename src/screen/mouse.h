// Mouse services: the flags and counters the driver's event handler keeps,
// and the pointer calls the menus and the viewer make.
#pragma once

#include <cstdint>

#include "pc/mouse.h"
#include "pc/runtime.h"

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
  uint16_t LastMickeyY = 0;              // the driver's vertical counter at the last movement
  pc::ExitStep SavedExitStep = nullptr;  // MouseShutdown chains to it
};
inline MouseState mouse;

// Event mask bits of the driver's calls to MouseEventHandler.
constexpr uint16_t kMouseMovedBit = 0x01;
constexpr uint16_t kLeftPressedBit = 0x02;
constexpr uint16_t kLeftReleasedBit = 0x04;
constexpr uint16_t kRightPressedBit = 0x08;
constexpr uint16_t kRightReleasedBit = 0x10;

// Start-up: finds the driver, installs the handler, registers MouseShutdown.
void MouseInit();
void MouseEventHandler(const pc::mouse::Event& event);
void MouseShutdown();

void MouseShow();
void MouseHide();
void MouseClear();
void MouseCentre();

// A menu's idle pass: the pointer shows again once the mouse moved.
void ShowPointerIfMoved();
// A key waits, or a button's flag is set.
bool MenuInputWaiting();
// The menus' clicks, taken when no key waits: a left click is hit-tested at
// its press position by `hit_test`, a right click stands for Esc (`key` 27,
// `scan` 0); each brings the pointer back on the next idle pass.
void TakeMenuClicks(void (*hit_test)(), uint8_t& key, uint8_t& scan);

}  // namespace screen
