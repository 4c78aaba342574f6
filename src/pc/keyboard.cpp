// The keyboard controller's port 60h, and the BIOS keyboard handler that
// turns scan codes into the 15-entry key buffer.
#include "pc/keyboard.h"

#include <array>
#include <utility>

#include "pc/clock.h"
#include "pc/devices.h"
#include "pc/scan_codes.h"

namespace pc {
namespace {

// The BIOS handler's view of the keyboard, fed only through port60 bytes that KeyboardDeliver
// hands to vector 09h.
struct KeyboardState {
  uint8_t port60 = 0;
  uint8_t port60_ascii = 0;
  // Sixteen slots, but Store keeps one free so that head == tail always means empty: at most 15
  // keys wait.
  std::array<uint16_t, 16> buffer{};
  uint8_t head = 0;
  uint8_t tail = 0;
  bool e0_prefix = false;
  int e1_bytes_left = 0;  // the Pause key's sequence still to swallow
  bool ctrl = false;
  bool paused = false;
  bool ctrl_break = false;
};
KeyboardState keyboard;

// The keys as they arrive, whoever handles them later.
struct ArrivalState {
  bool ctrl = false;
  bool e0_prefix = false;
  int e1_bytes_left = 0;
  bool ctrl_break = false;
};
ArrivalState arrival;

// Decodes every byte as the host queues it, so TakeHostBreak sees Ctrl+Break whatever handler
// vector 09h holds and however long delivery waits.
void WatchForBreak(uint8_t code) {
  if (arrival.e1_bytes_left > 0) {
    --arrival.e1_bytes_left;
    return;
  }
  if (code == 0xE1) {
    arrival.e1_bytes_left = 5;
    return;
  }
  if (code == 0xE0) {
    arrival.e0_prefix = true;
    return;
  }
  // Clearing the flag here makes an E0 prefix apply to the next byte only.
  const bool extended = std::exchange(arrival.e0_prefix, false);
  const uint8_t make = code & 0x7F;
  const bool pressed = !(code & 0x80);
  if (make == kScanCtrl) arrival.ctrl = pressed;
  // Ctrl+Break arrives as an E0-prefixed Scroll Lock make while Ctrl is held.
  if (pressed && arrival.ctrl && extended && make == kScanScrollLock) arrival.ctrl_break = true;
}

// False when full: the key is lost, as on a PC.
bool Store(uint16_t word) {
  // With tail 15, next wraps to 0; if head is 0 the buffer is full and the key is dropped.
  const uint8_t next = static_cast<uint8_t>((keyboard.tail + 1) % keyboard.buffer.size());
  if (next == keyboard.head) return false;
  keyboard.buffer[keyboard.tail] = word;
  keyboard.tail = next;
  return true;
}

}  // namespace

// The decoding for host breaks happens now, while the BIOS handler runs later, when the machine
// delivers the queued byte.
void QueueScanCode(uint8_t code, uint8_t ascii) {
  WatchForBreak(code);
  devices::QueueKey({code, ascii});
}

bool BiosKeyAvailable() {
  Spend(devices::kServiceCostNs);
  return keyboard.head != keyboard.tail;
}

// Each empty pass spends service time, which moves the clock so that queued keys get delivered and
// stored.
uint16_t BiosReadKey() {
  while (keyboard.head == keyboard.tail) Spend(devices::kServiceCostNs);
  const uint16_t word = keyboard.buffer[keyboard.head];
  keyboard.head = static_cast<uint8_t>((keyboard.head + 1) % keyboard.buffer.size());
  return word;
}

// Spends no time; with an empty buffer it returns whatever the head slot last held, or zero.
uint16_t BiosPeekKey() { return keyboard.buffer[keyboard.head]; }

bool BiosStoreKey(uint16_t word) {
  Spend(devices::kServiceCostNs);
  return Store(word);
}

bool BiosPaused() { return keyboard.paused; }

namespace devices {

void ResetKeyboard() {
  keyboard = KeyboardState{};
  arrival = ArrivalState{};
}
uint8_t KeyboardPort60() { return keyboard.port60; }

// Read-and-clear, so each Ctrl+Break is reported once.
bool CtrlBreakPending() {
  const bool pending = keyboard.ctrl_break;
  keyboard.ctrl_break = false;
  return pending;
}

bool TakeHostBreak() { return std::exchange(arrival.ctrl_break, false); }

// The port is set before the vector runs, since any handler there reads the key from port 60h.
void KeyboardDeliver(const KeyInput& input) {
  keyboard.port60 = input.code;
  keyboard.port60_ascii = input.ascii;
  GetVector(0x09)();
}

void BiosKeyboardHandler() {
  const uint8_t code = keyboard.port60;
  if (keyboard.e1_bytes_left > 0) {
    // The Pause hold begins only once the last of the five bytes after E1 is swallowed.
    if (--keyboard.e1_bytes_left == 0) keyboard.paused = true;
    return;
  }
  if (code == 0xE1) {
    keyboard.e1_bytes_left = 5;
    return;
  }
  if (code == 0xE0) {
    keyboard.e0_prefix = true;
    return;
  }
  const bool extended = keyboard.e0_prefix;
  keyboard.e0_prefix = false;
  const uint8_t make = code & 0x7F;
  const bool pressed = !(code & 0x80);
  if (make == kScanCtrl) keyboard.ctrl = pressed;
  // Ctrl+Break is only flagged, never stored as a key.
  if (pressed && keyboard.ctrl && extended && make == kScanScrollLock) {  // Ctrl+Break
    keyboard.ctrl_break = true;
    return;
  }
  // Releases, modifiers and lock keys never reach the buffer.
  if (!pressed || IsModifierOrLock(make)) return;
  if (keyboard.paused) {  // the key that ends the hold is swallowed
    keyboard.paused = false;
    return;
  }
  // The word is scan code over character: make 1Eh with ascii 61h stores 1E61h.
  Store(static_cast<uint16_t>(make << 8 | keyboard.port60_ascii));
}

}  // namespace devices
}  // namespace pc
