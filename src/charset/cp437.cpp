// Code page 437 from Unicode, and UTF-8.
#include "charset/cp437.h"

#include <unordered_map>

namespace cp437 {

std::optional<uint8_t> FromUnicode(char32_t c) {
  // The reverse map is built once, on the first call, from all 256 entries of kToUnicode; emplace
  // keeps the first entry for a key, so when two bytes map to the same character the lower byte
  // wins.
  static const auto* reverse = [] {
    auto* t = new std::unordered_map<char32_t, uint8_t>;
    for (int b = 0; b < 256; ++b) t->emplace(kToUnicode[b], static_cast<uint8_t>(b));
    return t;
  }();
  auto it = reverse->find(c);
  if (it == reverse->end()) return std::nullopt;
  return it->second;
}

// Decodes the whole string or nothing: any malformed, truncated, overlong or out-of-range sequence
// returns nullopt, never a partial result.
std::optional<std::u32string> DecodeUtf8(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<uint8_t>(s[i]);
    int extra;
    char32_t c;
    if (b < 0x80) {
      extra = 0;
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      c = b & 0x07;
    } else return std::nullopt;
    // A sequence cut off by the end of the input is rejected before its continuation bytes are
    // read; for example, a two-byte lead at the last position has i + 1 == size.
    if (i + static_cast<size_t>(extra) >= s.size() && extra > 0) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      auto n = static_cast<uint8_t>(s[i + k]);
      if ((n & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (n & 0x3F);
    }
    // The minimum per length rejects overlong forms: C1 81 decodes to (0x01 << 6) | 0x01 = 0x41,
    // below 0x80, so it fails. UTF-16 surrogates and values above 0x10FFFF fail as well.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// No range check is made: every value from 0x10000 up takes the four-byte form. For example,
// U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
std::string EncodeUtf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (c >> 6)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (c >> 12)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | (c >> 18)));
    s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return s;
}

}  // namespace cp437
