// A PC key as the keyboard sends it, whatever the host calls it: set-1 make
// and break codes with their E0h prefixes and the two keys that send
// sequences of their own; and a host character as the BIOS stores it.
#pragma once

#include <cstdint>

namespace host {

struct ScanCodes {
  uint8_t bytes[6] = {};
  int count = 0;  // 0: the PC keyboard has no such key
};

// A key: its set-1 make code, with kExtended when it comes after E0h, or
// one of the two keys with sequences of their own; 0 for no PC key.
constexpr uint16_t kExtended = 0x100;
constexpr uint16_t kKeyPrintScreen = 0x200;
constexpr uint16_t kKeyPause = 0x201;

// With Ctrl held the Pause key is Break.
ScanCodes KeyMakeCodes(uint16_t key, bool ctrl);
ScanCodes KeyBreakCodes(uint16_t key);  // none for Pause and Break

// Unicode to code page 437; 0 when the character has no place there.
uint8_t UnicodeToCp437(char32_t c);

}  // namespace host
