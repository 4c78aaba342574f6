// Console fonts in the PC Screen Font formats (versions 1 and 2, plain or
// gzip-compressed) with their Unicode tables, as Debian ships them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pictures {

struct Font {
  int width = 8, height = 16, bytes_per_row = 1;
  int glyph_count = 0;
  std::vector<uint8_t> glyphs;
  std::map<char32_t, int> map;  // Unicode character to glyph

  // From the bytes of a font file; false if they are not a whole font.
  bool Parse(const std::vector<uint8_t>& data);
  // From a file, gzip-compressed or not.
  bool Load(const std::string& path);
  // Whether the glyph that shows c has pixel (x, y) set; '?' stands in for
  // characters the font lacks.
  bool Pixel(char32_t c, int x, int y) const;
};

}  // namespace pictures
