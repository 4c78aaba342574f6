// Builds an 8x16 font table in code page 437 order from a console font
// (PSF 1 or 2, gzip-compressed, with a Unicode table) and writes it as C++.
// Glyphs the font lacks come from the fallback font.
//   font-tool FONT.psf.gz FALLBACK.psf.gz NAMESPACE SYMBOL OUT.cpp
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cp437.h"

namespace {

// Reads the whole file into memory through zlib, which also reads uncompressed files as they are.
// The result is empty when the file cannot be opened, and a read error keeps what came before it.
std::vector<uint8_t> ReadGzip(const char* path) {
  std::vector<uint8_t> data;
  gzFile f = gzopen(path, "rb");
  if (!f) return data;
  uint8_t chunk[65536];
  int n;
  while ((n = gzread(f, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
  gzclose(f);
  return data;
}

// Little-endian; the caller keeps at + 3 inside d. The top byte is made unsigned before its shift
// so that it cannot reach an int's sign bit: bytes 72 B5 4A 86 give 0x864AB572.
uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// Decodes one UTF-8 sequence at d[i], advancing i.
char32_t NextUtf8(const std::vector<uint8_t>& d, size_t& i) {
  const uint8_t b = d[i++];
  // The lead byte gives the number of continuation bytes and keeps its payload bits, with no check
  // of their form: E2 94 80 gives 2, then 0x94, then U+2500.
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
  while (extra-- > 0 && i < d.size()) c = c << 6 | (d[i++] & 0x3F);
  return c;
}

struct Font {
  std::vector<uint8_t> data;
  uint32_t height = 0;
  uint32_t glyph_bytes = 0;
  size_t glyphs_at = 0;
  std::map<char32_t, uint32_t> glyph_of;  // Unicode -> glyph index
};

bool Parse(Font& font) {
  const std::vector<uint8_t>& d = font.data;
  uint32_t count = 0;
  size_t table_at = 0;
  bool psf2 = d.size() > 32 && Le32(d, 0) == 0x864AB572;
  if (psf2) {
    const uint32_t header = Le32(d, 8), flags = Le32(d, 12);
    count = Le32(d, 16);
    font.glyph_bytes = Le32(d, 20);
    font.height = Le32(d, 24);
    // Glyphs must be 8 pixels wide, and flag bit 0 (the Unicode table) must be set. Each glyph's
    // list in the table ends at 0xFF, a 0xFE starts sequences that are skipped, and emplace keeps
    // the first glyph that names a code point.
    if (Le32(d, 28) != 8 || !(flags & 1)) return false;
    font.glyphs_at = header;
    table_at = header + size_t{count} * font.glyph_bytes;
    size_t i = table_at;
    for (uint32_t g = 0; g < count && i < d.size(); ++g) {
      bool sequence = false;
      while (i < d.size() && d[i] != 0xFF) {
        if (d[i] == 0xFE) { sequence = true; ++i; continue; }
        const char32_t c = NextUtf8(d, i);
        if (!sequence) font.glyph_of.emplace(c, g);
      }
      ++i;
    }
    return true;
  }
  // Version 1 stores its lists as 16-bit little-endian values, each ended by 0xFFFF, with 0xFFFE
  // before any sequences. Mode bit 0 doubles the glyphs to 512, and bit 1 must mark the table.
  if (d.size() > 4 && d[0] == 0x36 && d[1] == 0x04) {
    const uint8_t mode = d[2];
    count = (mode & 1) ? 512 : 256;
    font.glyph_bytes = font.height = d[3];
    font.glyphs_at = 4;
    if (!(mode & 2)) return false;
    size_t i = 4 + size_t{count} * font.glyph_bytes;
    for (uint32_t g = 0; g < count && i + 1 < d.size(); ++g) {
      bool sequence = false;
      for (uint16_t u; i + 1 < d.size() && (u = static_cast<uint16_t>(d[i] | d[i + 1] << 8)) != 0xFFFF; i += 2) {
        if (u == 0xFFFE) sequence = true;
        else if (!sequence) font.glyph_of.emplace(u, g);
      }
      i += 2;
    }
    return true;
  }
  return false;
}

bool Load(const char* path, Font& font) {
  font.data = ReadGzip(path);
  // Only 16-line glyphs are accepted, because main copies 16 bytes from each glyph.
  if (font.data.empty() || !Parse(font) || font.height != 16) {
    std::fprintf(stderr, "%s: not an 8x16 console font with a Unicode table\n", path);
    return false;
  }
  return true;
}

// The 16 lines of code point u, from the first font that has it.
const uint8_t* Glyph(const Font& font, const Font& fallback, char32_t u) {
  for (const Font* f : {&font, &fallback}) {
    auto it = f->glyph_of.find(u);
    if (it != f->glyph_of.end()) return &f->data[f->glyphs_at + size_t{it->second} * f->glyph_bytes];
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: font-tool FONT.psf.gz FALLBACK.psf.gz NAMESPACE SYMBOL OUT.cpp\n");
    return 2;
  }
  Font font, fallback;
  if (!Load(argv[1], font) || !Load(argv[2], fallback)) return 1;
  std::ofstream out(argv[5]);
  out << "// Generated from " << argv[1] << " by font-tool.\n#include <array>\n#include <cstdint>\n\n"
      << "namespace " << argv[3] << " {\nextern const std::array<uint8_t, 4096> " << argv[4] << ";\n"
      << "const std::array<uint8_t, 4096> " << argv[4] << " = {\n";
  for (int c = 0; c < 256; ++c) {
    const char32_t u = cp437::kToUnicode[c];
    // Bytes whose table entry is 0 get 16 empty lines, and the no-break space is drawn with the
    // space glyph.
    const uint8_t* glyph = u == 0 ? nullptr : Glyph(font, fallback, u == 0x00A0 ? 0x20 : u);
    if (!glyph && u != 0) {
      std::fprintf(stderr, "%s: no glyph for U+%04X\n", argv[1], static_cast<unsigned>(u));
      return 1;
    }
    // 256 characters of 16 decimal bytes each, one character to a line, fill the 4096-byte array.
    for (int line = 0; line < 16; ++line) out << (glyph ? glyph[line] : 0) << (line == 15 ? ",\n" : ",");
  }
  out << "};\n}\n";
  return out ? 0 : 1;
}
