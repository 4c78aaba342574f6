// Set-1 scan codes (make codes) of the keys the program and the keyboard
// handlers tell apart; a break code is the make code with bit 7 set.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint8_t kScanCtrl = 0x1D, kScanLeftShift = 0x2A, kScanRightShift = 0x36;
constexpr uint8_t kScanAlt = 0x38, kScanCapsLock = 0x3A, kScanNumLock = 0x45;
constexpr uint8_t kScanScrollLock = 0x46;  // with E0 and Ctrl: Break
constexpr uint8_t kScanF1 = 0x3B, kScanF8 = 0x42, kScanF10 = 0x44;
constexpr uint8_t kScanHome = 0x47, kScanUp = 0x48, kScanPgUp = 0x49;
constexpr uint8_t kScanLeft = 0x4B, kScanRight = 0x4D;
constexpr uint8_t kScanEnd = 0x4F, kScanDown = 0x50, kScanPgDn = 0x51;

// Shift, Ctrl, Alt and the locks: keys that neither end a pause nor reach
// the BIOS buffer as keys of their own.
constexpr bool IsModifierOrLock(uint8_t make) {
  return make == kScanCtrl || make == kScanLeftShift || make == kScanRightShift || make == kScanAlt ||
         make == kScanCapsLock || make == kScanNumLock || make == kScanScrollLock;
}

}  // namespace pc
