// PC Screen Font reader.
#include "charset/psf.h"

#include <zlib.h>

#include <algorithm>

namespace font {

// Starts from a default Font, so nothing of an earlier font survives; on failure the header fields
// read so far may remain set.
bool Font::Parse(const std::vector<uint8_t>& data) {
  *this = Font{};
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 | data[at + 3] << 24);
  };
  size_t table = 0, charsize = 0, header = 0;
  bool has_table = false, psf2 = false;
  // PSF1: bit 0 of the mode byte selects 512 glyphs and bit 1 a Unicode table, and the fourth byte
  // is the height; glyphs are 8 pixels wide, one byte per row.
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
    glyph_count = (data[2] & 1) ? 512 : 256;
    height = data[3];
    width = 8;
    charsize = static_cast<size_t>(height);
    header = 4;
    has_table = data[2] & 2;
  } else if (data.size() >= 32 && u32(0) == 0x864ab572) {
    psf2 = true;
    header = u32(8);
    has_table = u32(12) & 1;
    // The PSF2 header fields are little-endian and clamped, so products such as glyph_count *
    // charsize stay small.
    glyph_count = static_cast<int>(std::min<uint32_t>(u32(16), 65536));
    charsize = u32(20);
    height = static_cast<int>(std::min<uint32_t>(u32(24), 256));
    width = static_cast<int>(std::min<uint32_t>(u32(28), 256));
  } else {
    return false;
  }
  bytes_per_row = (width + 7) / 8;
  // Each stored glyph must hold its pixel rows, and the data after the header must hold
  // glyph_count glyphs; dividing avoids overflow, and charsize is at least 1 here. For example,
  // 256 glyphs of 16 bytes need 4096 bytes.
  if (height < 1 || width < 1 || glyph_count < 1 || charsize < static_cast<size_t>(height * bytes_per_row) ||
      charsize > 65536 || header > data.size() ||
      (data.size() - header) / charsize < static_cast<size_t>(glyph_count)) {
    return false;
  }
  glyphs.assign(data.begin() + static_cast<long>(header),
                data.begin() + static_cast<long>(header + glyph_count * charsize));
  // Padded PSF2 glyphs are cut down: with charsize 20, height 16 and one byte per row, only the
  // first 16 bytes of each are kept, so Glyph can index by height * bytes_per_row.
  if (charsize != static_cast<size_t>(height * bytes_per_row)) {
    // Keep each glyph to its rows of pixels.
    std::vector<uint8_t> packed;
    for (int g = 0; g < glyph_count; ++g) {
      auto from = glyphs.begin() + static_cast<long>(g * charsize);
      packed.insert(packed.end(), from, from + height * bytes_per_row);
    }
    glyphs = std::move(packed);
  }
  table = header + glyph_count * charsize;
  unicode_table = has_table;
  if (!has_table) {
    for (int i = 0; i < glyph_count; ++i) map[static_cast<char32_t>(i)] = i;
    return true;
  }
  // 0xFF or FFFF ends a glyph's entries and 0xFE or FFFE starts multi-character sequences, which
  // are skipped; a character already mapped keeps its first glyph.
  int glyph = 0;
  size_t i = table;
  bool in_sequence = false;
  while (i < data.size() && glyph < glyph_count) {
    if (psf2) {
      uint8_t b = data[i];
      if (b == 0xFF) {
        ++glyph;
        ++i;
        in_sequence = false;
        continue;
      }
      if (b == 0xFE) {
        in_sequence = true;
        ++i;
        continue;
      }
      // The length comes from the lead byte alone; continuation bytes are not checked, and a
      // sequence cut off by the end of the data keeps the bits read so far.
      int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
      for (int k = 1; k < len && i + k < data.size(); ++k) c = (c << 6) | (data[i + k] & 0x3F);
      if (!in_sequence && !map.count(c)) map[c] = glyph;
      i += static_cast<size_t>(len);
    } else {
      // PSF1 entries are 16-bit little-endian values; a single trailing byte is ignored.
      if (i + 1 >= data.size()) break;
      auto v = static_cast<uint16_t>(data[i] | data[i + 1] << 8);
      i += 2;
      if (v == 0xFFFF) {
        ++glyph;
        in_sequence = false;
        continue;
      }
      if (v == 0xFFFE) {
        in_sequence = true;
        continue;
      }
      if (!in_sequence && !map.count(v)) map[v] = glyph;
    }
  }
  return true;
}

bool Font::Load(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<uint8_t> data;
  uint8_t buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  gzclose(f);
  return Parse(data);
}

const uint8_t* Font::Glyph(char32_t c) const {
  auto it = map.find(c);
  if (it == map.end()) return nullptr;
  // For example, glyph 65 in an 8x16 font starts at 65 * 16 = 1040.
  return &glyphs[static_cast<size_t>(it->second) * static_cast<size_t>(height * bytes_per_row)];
}

bool Font::Pixel(char32_t c, int x, int y) const {
  const uint8_t* glyph = Glyph(c);
  if (!glyph) glyph = Glyph(U'?');
  if (!glyph || x < 0 || y < 0 || x >= width || y >= height) return false;
  // The leftmost pixel is the high bit: x = 9 in a 16-wide glyph reads byte 1 with mask 0x80 >> 1
  // = 0x40.
  return glyph[y * bytes_per_row + x / 8] & (0x80 >> (x % 8));
}

}  // namespace font
