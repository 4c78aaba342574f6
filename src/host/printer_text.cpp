// Printed bytes as text.
#include "host/printer_text.h"

#include "charset/cp437.h"

namespace host {

std::string PrinterTextUtf8(std::span<const uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() * 3);
  for (const uint8_t b : bytes) {
    // Control bytes below 0x20 go out unchanged as the same single byte; every other byte passes
    // through the code page 437 table to UTF-8.
    if (b < 0x20) {
      text += static_cast<char>(b);
    } else {
      text += cp437::EncodeUtf8(cp437::kToUnicode[b]);
    }
  }
  return text;
}

}  // namespace host
