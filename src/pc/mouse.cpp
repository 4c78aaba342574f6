// The mouse driver: position on a 640x200 virtual screen, mickey counters,
// press data, the pointer's visibility and the program's event handler.
#include "pc/mouse.h"

#include <algorithm>

#include "pc/clock.h"
#include "pc/devices.h"

namespace pc::mouse {
namespace {

constexpr int kMaxX = 639;
constexpr int kMaxY = 199;

struct DriverState {
  int x = 320;
  int y = 100;
  // These counters wrap at 16 bits and are never cleared except by a reset.
  int16_t mickeys_x = 0;
  int16_t mickeys_y = 0;
  int fraction_y = 0;   // 16 mickeys move 8 units vertically
  // ShowCursor stops at 0 but HideCursor has no floor, so two hides need two shows.
  int show_count = -1;  // the pointer shows while this is 0
  uint16_t buttons = 0;
  PressData presses[2] = {};
  EventHandler handler = nullptr;
  uint16_t handler_mask = 0;
};
DriverState driver;

bool Present() { return CurrentConfig().mouse; }

// Snapshots the state now; the machine queues it and MouseDeliver runs the handler later, in time
// order.
void Raise(uint16_t mask) {
  devices::QueueMouse({mask, driver.buttons, static_cast<uint16_t>(driver.x), static_cast<uint16_t>(driver.y),
                       driver.mickeys_x, driver.mickeys_y});
}

// Mickeys accumulate before the position is clamped to the virtual screen, so motion past an edge
// still counts.
void Moved(int x, int y, int dx_mickeys, int dy_mickeys) {
  driver.mickeys_x = static_cast<int16_t>(driver.mickeys_x + dx_mickeys);
  driver.mickeys_y = static_cast<int16_t>(driver.mickeys_y + dy_mickeys);
  driver.x = std::clamp(x, 0, kMaxX);
  driver.y = std::clamp(y, 0, kMaxY);
  Raise(0x01);
}

}  // namespace

// Spends time even without a mouse; when present, the pointer is hidden again and the handler
// removed.
uint16_t Reset() {
  Spend(devices::kServiceCostNs);
  if (!Present()) return 0;
  driver = DriverState{};
  return 0xFFFF;
}

void ShowCursor() {
  Spend(devices::kServiceCostNs);
  if (Present() && driver.show_count < 0) ++driver.show_count;
}

void HideCursor() {
  Spend(devices::kServiceCostNs);
  if (Present()) --driver.show_count;
}

// Sets the position directly, without raising a move event or touching the counters.
void SetPosition(uint16_t x, uint16_t y) {
  Spend(devices::kServiceCostNs);
  driver.x = std::clamp<int>(x, 0, kMaxX);
  driver.y = std::clamp<int>(y, 0, kMaxY);
}

// Clears the count but keeps the last press position; any button above 1 gives zeros.
PressData ButtonPress(uint16_t button) {
  if (button > 1) return {};
  const PressData data = driver.presses[button];
  driver.presses[button].count = 0;
  return data;
}

void SetEventHandler(uint16_t mask, EventHandler handler) {
  Spend(devices::kServiceCostNs);
  driver.handler = handler;
  driver.handler_mask = mask;
}

void SoftwareReset() { Reset(); }

bool PointerVisible() { return Present() && driver.show_count == 0; }
uint16_t ButtonStatus() { return driver.buttons; }
uint16_t PointerX() { return static_cast<uint16_t>(driver.x); }
uint16_t PointerY() { return static_cast<uint16_t>(driver.y); }

// Two vertical mickeys make one unit: dy 3 moves one unit and leaves 1, and a later dy 1 moves one
// more. Division truncates toward zero, so negative motion keeps a negative remainder.
void HostMove(int dx_mickeys, int dy_mickeys) {
  if (!Present() || (dx_mickeys == 0 && dy_mickeys == 0)) return;
  driver.fraction_y += dy_mickeys;
  const int y = driver.y + driver.fraction_y / 2;
  driver.fraction_y %= 2;
  Moved(driver.x + dx_mickeys, y, dx_mickeys, dy_mickeys);
}

// Converts the target into mickeys: from y 100 to 110 is 20 vertical mickeys, which with a
// remainder of 0 lands exactly on 110.
void HostMoveTo(uint16_t x, uint16_t y) {
  HostMove(std::clamp<int>(x, 0, kMaxX) - driver.x, (std::clamp<int>(y, 0, kMaxY) - driver.y) * 2);
}

void HostPlace(int x, int y, int dx_mickeys, int dy_mickeys) {
  if (!Present()) return;
  // A report that changes nothing raises no event.
  if (x == driver.x && y == driver.y && dx_mickeys == 0 && dy_mickeys == 0) return;
  Moved(x, y, dx_mickeys, dy_mickeys);
}

void HostButton(int button, bool down) {
  if (!Present() || button < 0 || button > 1) return;
  const uint16_t bit = static_cast<uint16_t>(1 << button);
  // A repeated state for a button is ignored, so no duplicate events or press counts arise.
  if (down == static_cast<bool>(driver.buttons & bit)) return;
  driver.buttons = static_cast<uint16_t>(down ? driver.buttons | bit : driver.buttons & ~bit);
  if (down) {
    PressData& press = driver.presses[button];
    press = {static_cast<uint16_t>(press.count + 1), static_cast<uint16_t>(driver.x),
             static_cast<uint16_t>(driver.y)};
  }
  // Event mask bits: 2/4 left down/up, 8/16 right down/up.
  Raise(static_cast<uint16_t>(button == 0 ? (down ? 0x02 : 0x04) : (down ? 0x08 : 0x10)));
}

}  // namespace pc::mouse

namespace pc::devices {

// Unlike Reset, this clears the state whether or not a mouse is configured, and spends no time.
void ResetMouse() { mouse::driver = mouse::DriverState{}; }

void MouseDeliver(const mouse::Event& event) {
  // The handler runs only for events its mask selects; a mask of 0 silences it.
  if (mouse::driver.handler && (event.mask & mouse::driver.handler_mask)) mouse::driver.handler(event);
}

}  // namespace pc::devices
