// Builds an 8x16 font table in code page 437 order from a console font
// (PSF 1 or 2, gzip-compressed, with a Unicode table) and writes it as C++.
// Glyphs the font lacks come from the fallback font.
//   font-tool FONT.psf.gz FALLBACK.psf.gz NAMESPACE SYMBOL OUT.cpp
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "charset/cp437.h"
#include "charset/psf.h"

namespace {

bool Load(const char* path, font::Font& font) {
  if (!font.Load(path) || !font.unicode_table || font.width != 8 || font.height != 16) {
    std::fprintf(stderr, "%s: not an 8x16 console font with a Unicode table\n", path);
    return false;
  }
  return true;
}

// The 16 lines of code point u, from the first font that has it.
const uint8_t* Glyph(const font::Font& font, const font::Font& fallback, char32_t u) {
  const uint8_t* glyph = font.Glyph(u);
  return glyph ? glyph : fallback.Glyph(u);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: font-tool FONT.psf.gz FALLBACK.psf.gz NAMESPACE SYMBOL OUT.cpp\n");
    return 2;
  }
  font::Font font, fallback;
  if (!Load(argv[1], font) || !Load(argv[2], fallback)) return 1;
  std::ofstream out(argv[5]);
  out << "// Generated from " << argv[1] << " by font-tool.\n#include <array>\n#include <cstdint>\n\n"
      << "namespace " << argv[3] << " {\nextern const std::array<uint8_t, 4096> " << argv[4] << ";\n"
      << "const std::array<uint8_t, 4096> " << argv[4] << " = {\n";
  for (int c = 0; c < 256; ++c) {
    const char32_t u = cp437::kToUnicode[c];
    const uint8_t* glyph = u == 0 ? nullptr : Glyph(font, fallback, u == 0x00A0 ? 0x20 : u);
    if (!glyph && u != 0) {
      std::fprintf(stderr, "%s: no glyph for U+%04X\n", argv[1], static_cast<unsigned>(u));
      return 1;
    }
    for (int line = 0; line < 16; ++line) out << (glyph ? glyph[line] : 0) << (line == 15 ? ",\n" : ",");
  }
  out << "};\n}\n";
  return out ? 0 : 1;
}
