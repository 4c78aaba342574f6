// What a printer that takes text (a print queue, a browser's print dialog)
// makes of the printer port's bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace host {

// The printer's code page 437 bytes as UTF-8 text; CR, LF and the other
// control bytes stay as they are.
std::string PrinterTextUtf8(std::span<const uint8_t> bytes);

}  // namespace host
