// Console fonts in the PC Screen Font formats (versions 1 and 2, plain or
// gzip-compressed) with their Unicode tables, as Debian ships them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace font {

struct Font {
  int width = 8, height = 16, bytes_per_row = 1;
  int glyph_count = 0;
  std::vector<uint8_t> glyphs;
  std::map<char32_t, int> map;  // Unicode character to glyph
  bool unicode_table = false;   // false: glyph i stands for character i

  // From the bytes of a font file; false if they are not a whole font.
  bool Parse(const std::vector<uint8_t>& data);
  // From a file, gzip-compressed or not.
  bool Load(const std::string& path);
  // The rows of the glyph that shows c, or nullptr when the font lacks it.
  const uint8_t* Glyph(char32_t c) const;
  // Whether the glyph that shows c has pixel (x, y) set; '?' stands in for
  // characters the font lacks.
  bool Pixel(char32_t c, int x, int y) const;
};

}  // namespace font
