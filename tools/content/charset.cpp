// Characters of the content sources to the bytes of the screen.
#include "charset.h"

#include "charset/cp437.h"

namespace content {

std::optional<uint8_t> UnicodeToCp437(char32_t c) {
  if (c < 32 || c == 127) return static_cast<uint8_t>(c);
  switch (c) {
    case U'\u03B2': return 0xE1;  // beta for sharp s
    case U'\u2211': return 0xE4;  // n-ary sum for capital sigma
    case U'\u00B5': return 0xE6;
    case U'\u2205': return 0xED;  // empty set for phi
    case U'\u2208': return 0xEE;  // element of for epsilon
    case U'\u2713': return 0xFB;  // check mark for square root
    case U'\u2014': return 0xC4;  // em dash drawn as a line
    case U'\u2019': return 0x27;
    case U'\u2018': return 0x60;
    case U'\u201C':
    case U'\u201D': return 0x22;
    default: return cp437::FromUnicode(c);
  }
}

}  // namespace content
