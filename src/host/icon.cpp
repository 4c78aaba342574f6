// The program's icon, drawn from the font it carries.
#include "host/icon.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "screen/screen.h"

namespace host {
namespace {

using Rgb = std::array<uint8_t, 3>;
constexpr Rgb kBlue = {0x00, 0x00, 0xAA};
constexpr Rgb kCyan = {0x00, 0xAA, 0xAA};
constexpr Rgb kYellow = {0xFF, 0xFF, 0x55};

}  // namespace

Frame RenderIcon(int size) {
  Frame icon;
  icon.width = icon.height = size;
  icon.rgb.resize(static_cast<size_t>(size) * size * 3);
  const int border = std::max(1, size / 16);
  // The 8x16 glyph fills three quarters of the square: wide dots, short dots.
  const int dot_w = std::max(1, size * 3 / 32), dot_h = std::max(1, (size * 3 + 32) / 64);
  const int x0 = (size - 8 * dot_w) / 2, y0 = (size - 16 * dot_h) / 2;
  const uint8_t* glyph = &screen::ProgramFont['Z' * 16];
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Rgb c = kBlue;
      if (x < border || y < border || x >= size - border || y >= size - border) {
        c = kCyan;
      } else if (x >= x0 && y >= y0 && x < x0 + 8 * dot_w && y < y0 + 16 * dot_h) {
        const int gx = (x - x0) / dot_w, gy = (y - y0) / dot_h;
        if (glyph[gy] & (0x80 >> gx)) c = kYellow;
      }
      std::copy(c.begin(), c.end(), &icon.rgb[(static_cast<size_t>(y) * size + x) * 3]);
    }
  return icon;
}

}  // namespace host
