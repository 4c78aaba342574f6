// Code page 437: the adapter's character set, and the way from Unicode to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// The Unicode character that code page 437 shows for byte b.
char32_t Cp437ToUnicode(uint8_t b);

// The byte that shows c, if code page 437 has it. Control characters below
// 32 map to themselves; the glyphs of bytes 1..31 and 127 map to theirs.
std::optional<uint8_t> UnicodeToCp437(char32_t c);

// Decodes UTF-8; nullopt if s is not valid UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view s);

std::string EncodeUtf8(char32_t c);

}  // namespace content
