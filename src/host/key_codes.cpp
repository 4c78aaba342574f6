// Set-1 code sequences of the 102-key PC keyboard.
#include "host/key_codes.h"

#include "charset/cp437.h"

namespace host {
namespace {

ScanCodes Codes(uint16_t key, uint8_t release) {
  ScanCodes out;
  auto put = [&out](uint8_t b) { out.bytes[out.count++] = b; };
  if (key == kKeyPrintScreen) {
    // Sent with a fake left shift around it, as the keyboard does.
    if (release) {
      put(0xE0), put(0xB7), put(0xE0), put(0xAA);
    } else {
      put(0xE0), put(0x2A), put(0xE0), put(0x37);
    }
    return out;
  }
  if (key == kKeyPause) {
    if (!release) put(0xE1), put(0x1D), put(0x45), put(0xE1), put(0x9D), put(0xC5);
    return out;
  }
  if (key == 0 || key > (kExtended | 0x7F)) return out;
  if (key & kExtended) put(0xE0);
  put(static_cast<uint8_t>((key & 0x7F) | release));
  return out;
}

}  // namespace

ScanCodes KeyMakeCodes(uint16_t key, bool ctrl) {
  if (key == kKeyPause && ctrl) return ScanCodes{{0xE0, 0x46, 0xE0, 0xC6}, 4};
  return Codes(key, 0);
}

ScanCodes KeyBreakCodes(uint16_t key) { return Codes(key, 0x80); }

uint8_t UnicodeToCp437(char32_t c) {
  const auto b = cp437::FromUnicode(c);
  return b && *b >= 0x20 && *b != 0x7F ? *b : 0;
}

}  // namespace host
