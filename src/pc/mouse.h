// The mouse driver (int 33h) and its host-side input.
#pragma once

#include <cstdint>

namespace pc::mouse {

// Registers as the driver passes them to an event handler.
struct Event {
  uint16_t mask;      // AX: 1 move, 2 left down, 4 left up, 8 right down, 16 right up
  uint16_t buttons;   // BX
  uint16_t x, y;      // CX, DX: virtual-screen position
  int16_t mickeys_x;  // SI: raw horizontal mickey counter
  int16_t mickeys_y;  // DI: raw vertical mickey counter
};
using EventHandler = void (*)(const Event&);

struct PressData {
  uint16_t count;  // presses since last asked
  uint16_t x, y;   // position of the last press
};

uint16_t Reset();                                     // 00h: FFFFh when present
void ShowCursor();                                    // 01h
void HideCursor();                                    // 02h
void SetPosition(uint16_t x, uint16_t y);             // 04h
PressData ButtonPress(uint16_t button);               // 05h: 0 left, 1 right
void SetEventHandler(uint16_t mask, EventHandler h);  // 0Ch
void SoftwareReset();                                 // 21h
uint16_t ButtonStatus();                              // 03h: BX, 1 left, 2 right

// Shown pointer, in virtual-screen units, for the renderer.
bool PointerVisible();
uint16_t PointerX();
uint16_t PointerY();

// Host side. A mouse that reports only motion moves the pointer by its
// mickeys at the driver's ratio (8 per 8 units across, 16 per 8 units down);
// HostMoveTo is such a motion that ends at (x, y). A pointing device that
// knows where it points (a window's pointer) places the pointer itself and
// reports the mickeys it moved. Both raise the same movement event.
void HostMove(int dx_mickeys, int dy_mickeys);
void HostMoveTo(uint16_t x, uint16_t y);
void HostPlace(int x, int y, int dx_mickeys, int dy_mickeys);
void HostButton(int button, bool down);  // 0 left, 1 right

}  // namespace pc::mouse
