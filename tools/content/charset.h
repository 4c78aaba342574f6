// Characters of the content sources to the bytes of the screen.
#pragma once

#include <cstdint>
#include <optional>

namespace content {

// The byte that shows c. Control characters below 32 and 127 map to
// themselves, the other glyphs of code page 437 to theirs, and a few
// look-alikes that editors and keyboards produce to the nearest glyph.
std::optional<uint8_t> UnicodeToCp437(char32_t c);

}  // namespace content
