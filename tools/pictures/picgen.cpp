// zul-pictures: renders the title picture and the closing picture (320x200,
// 256 colours, 6-bit palettes) from shapes, gradients and console-font type,
// as indexed PNG files for the issue's manifest.
//
//   zul-pictures FONT_DIR TITLE.png CLOSING.png
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "charset/psf.h"

namespace {

using font::Font;

constexpr int kWidth = 320;
constexpr int kHeight = 200;

struct Rgb {
  double r, g, b;  // 0..63
};

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A palette made of ramps: ranges of indices filled with gradients.
struct Palette {
  std::array<Rgb, 256> colours{};
  void Ramp(int first, int count, std::vector<Rgb> stops) {
    for (int i = 0; i < count; ++i) {
      double t =
          count == 1 ? 0 : static_cast<double>(i) / (count - 1) * static_cast<double>(stops.size() - 1);
      size_t k = std::min(static_cast<size_t>(t), stops.size() - 2);
      colours[static_cast<size_t>(first + i)] = Mix(stops[k], stops[k + 1], t - static_cast<double>(k));
    }
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out;
    for (const Rgb& c : colours) {
      for (double v : {c.r, c.g, c.b})
        out.push_back(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 63L)));
    }
    return out;
  }
};

struct Canvas {
  std::vector<uint8_t> px = std::vector<uint8_t>(kWidth * kHeight, 0);
  void Set(int x, int y, int index) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
      px[static_cast<size_t>(y * kWidth + x)] = static_cast<uint8_t>(index);
  }
  uint8_t Get(int x, int y) const { return px[static_cast<size_t>(y * kWidth + x)]; }
};

// 4x4 ordered dither: picks index first + floor(t * (count - 1)) or the next.
int Dither(int first, int count, double t, int x, int y) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  double v = std::clamp(t, 0.0, 1.0) * (count - 1);
  int base = static_cast<int>(v);
  double frac = v - base;
  if (frac * 16 > kBayer[y & 3][x & 3] + 0.5 && base < count - 1) ++base;
  return first + base;
}

// Coverage of a text run: 1 where a glyph pixel is, scaled by sx, sy.
struct Mask {
  int w = 0, h = 0;
  std::vector<uint8_t> on;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < w && y < h && on[static_cast<size_t>(y * w + x)];
  }
};

Mask Text(const Font& font, const std::u32string& text, int sx, int sy, int spacing = 0) {
  Mask m;
  int advance = font.width + spacing;
  m.w = (static_cast<int>(text.size()) * advance - spacing) * sx;
  m.h = font.height * sy;
  m.on.assign(static_cast<size_t>(m.w * m.h), 0);
  for (size_t k = 0; k < text.size(); ++k)
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < font.width * sx; ++x)
        if (font.Pixel(text[k], x / sx, y / sy))
          m.on[static_cast<size_t>(y * m.w + static_cast<int>(k) * advance * sx + x)] = 1;
  return m;
}

// Draws a mask at (x0, y0): a shadow offset by (dx, dy), a one-pixel outline,
// and a fill whose ramp runs from the mask's top to its bottom.
void Stamp(Canvas& c, const Mask& m, int x0, int y0, int fill_first, int fill_count, int outline, int shadow,
           int dx = 2, int dy = 2) {
  if (shadow >= 0)
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x)
        if (m.At(x, y)) c.Set(x0 + x + dx, y0 + y + dy, shadow);
  if (outline >= 0)
    for (int y = -1; y <= m.h; ++y)
      for (int x = -1; x <= m.w; ++x)
        if (!m.At(x, y) && (m.At(x - 1, y) || m.At(x + 1, y) || m.At(x, y - 1) || m.At(x, y + 1)))
          c.Set(x0 + x, y0 + y, outline);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      if (m.At(x, y))
        c.Set(x0 + x, y0 + y,
              Dither(fill_first, fill_count, static_cast<double>(y) / std::max(1, m.h - 1), x0 + x, y0 + y));
}

void StampCentred(Canvas& c, const Mask& m, int y0, int fill_first, int fill_count, int outline, int shadow) {
  Stamp(c, m, (kWidth - m.w) / 2, y0, fill_first, fill_count, outline, shadow);
}

std::u32string U(const std::string& s) { return {s.begin(), s.end()}; }

uint32_t g_seed = 20260112;
double Random() {
  g_seed = g_seed * 1664525u + 1013904223u;
  return (g_seed >> 8) / 16777216.0;
}

// ---------------------------------------------------------------------------

// Title: a sunset over a grid plain, a striped sun, the magazine's name in
// chrome. What matters lies in the middle 256 columns, which the intro uses.
void Title(const Font& big, const Font& small, Canvas& c, Palette& p) {
  // 0..63 sky, 64..95 sun, 96..127 ground, 128..191 chrome, 192..223 cyan type, 224.. spare
  p.Ramp(0, 64, {{2, 0, 10}, {14, 2, 28}, {40, 6, 36}, {60, 24, 20}, {63, 46, 16}});
  p.Ramp(64, 32, {{63, 60, 20}, {63, 36, 8}, {60, 10, 30}});
  p.Ramp(96, 32, {{4, 0, 12}, {10, 2, 22}});
  p.Ramp(128, 64, {{10, 14, 40}, {40, 50, 63}, {63, 63, 63}, {20, 14, 30}, {63, 50, 20}, {63, 63, 44}});
  p.Ramp(192, 32, {{20, 63, 63}, {10, 30, 63}});
  p.colours[224] = {0, 0, 0};
  p.colours[225] = {63, 20, 50};  // grid lines
  p.colours[226] = {63, 63, 63};  // stars
  p.colours[227] = {30, 30, 40};  // dim stars
  p.colours[228] = {3, 0, 8};     // shadow

  const int horizon = 128;
  for (int y = 0; y < horizon; ++y)
    for (int x = 0; x < kWidth; ++x) c.Set(x, y, Dither(0, 64, static_cast<double>(y) / horizon, x, y));
  for (int i = 0; i < 90; ++i) {
    int x = static_cast<int>(Random() * kWidth), y = static_cast<int>(Random() * 70);
    c.Set(x, y, Random() < 0.3 ? 226 : 227);
  }
  // The sun, cut by bands that widen towards the horizon.
  const double cx = 160, cy = 104, r = 46;
  for (int y = static_cast<int>(cy - r); y < horizon; ++y) {
    double band = 1.0 + (y - (cy - 14)) / 9.0;
    if (y > cy - 14 && std::fmod(horizon - y, 8.0) < band) continue;
    for (int x = 0; x < kWidth; ++x) {
      double d = std::hypot(x - cx, (y - cy) * 1.2);
      if (d <= r) c.Set(x, y, Dither(64, 32, (y - (cy - r)) / (horizon - (cy - r)), x, y));
    }
  }
  // Ground with a grid in perspective.
  for (int y = horizon; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      c.Set(x, y, Dither(96, 32, static_cast<double>(y - horizon) / (kHeight - horizon), x, y));
  }
  for (double z = 1.0; z < 40; z *= 1.32) {
    int y = horizon + static_cast<int>(60.0 / z * 1.2);
    if (y < kHeight)
      for (int x = 0; x < kWidth; ++x) c.Set(x, y, 225);
  }
  for (int k = -12; k <= 12; ++k) {
    for (int y = horizon; y < kHeight; ++y) {
      double t = static_cast<double>(y - horizon) / (kHeight - horizon);
      int x = static_cast<int>(160 + k * 12 * (0.15 + t * 4.0));
      c.Set(x, y, 225);
    }
  }
  for (int x = 0; x < kWidth; ++x) c.Set(x, horizon, 225);

  Mask name = Text(big, U("ZULANDER"), 2, 2, -1);
  StampCentred(c, name, 18, 128, 64, 224, 228);
  Mask issue = Text(small, U("ISSUE 4  *  JANUARY"), 1, 1, 0);
  StampCentred(c, issue, 150, 192, 32, 224, 228);
  Mask line = Text(small, U("THE CRAFT OF THE TEXT SCREEN"), 1, 1, 0);
  StampCentred(c, line, 172, 128, 40, 224, 228);
}

// Closing: raster bars behind a thank-you, with the next issue announced.
void Closing(const Font& big, const Font& small, Canvas& c, Palette& p) {
  // 0..31 background, 32..159 four bars of 32, 160..223 chrome type, 224..255 warm type
  p.Ramp(0, 32, {{0, 0, 6}, {6, 0, 14}, {0, 0, 6}});
  const Rgb bars[4] = {{63, 10, 10}, {63, 50, 0}, {0, 50, 20}, {10, 30, 63}};
  for (int b = 0; b < 4; ++b) p.Ramp(32 + 32 * b, 32, {{0, 0, 0}, bars[b], {63, 63, 63}, bars[b], {0, 0, 0}});
  p.Ramp(160, 64, {{20, 20, 50}, {63, 63, 63}, {30, 20, 50}, {63, 55, 30}});
  p.Ramp(224, 30, {{63, 63, 40}, {63, 30, 10}});
  p.colours[254] = {0, 0, 0};
  p.colours[255] = {2, 0, 4};

  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      c.Set(x, y, Dither(0, 32, std::abs(y - 100) / 100.0 * 0.4 + 0.3 * (x / 320.0), x, y));
  // Bars swing across the picture like a copper effect frozen in time.
  for (int b = 0; b < 4; ++b) {
    for (int x = 0; x < kWidth; ++x) {
      double centre = 100 + 62 * std::sin(x / 52.0 + b * 1.6);
      for (int dy = -9; dy <= 9; ++dy) {
        int y = static_cast<int>(centre) + dy;
        if ((x + b * 7) % 64 < 40 || b % 2 == 0)
          c.Set(x, y, 32 + 32 * b + static_cast<int>((dy + 9) / 19.0 * 31.99));
      }
    }
  }
  Mask thanks = Text(big, U("THANK YOU"), 2, 2, -1);
  StampCentred(c, thanks, 26, 160, 64, 254, 255);
  Mask forr = Text(big, U("FOR READING"), 1, 1, 0);
  StampCentred(c, forr, 96, 160, 64, 254, 255);
  Mask next = Text(small, U("ZULANDER 5 ARRIVES IN FEBRUARY"), 1, 1, 0);
  StampCentred(c, next, 150, 224, 30, 254, 255);
  Mask keep = Text(small, U("KEEP YOUR RETRACE WAITS SHORT"), 1, 1, 0);
  StampCentred(c, keep, 172, 224, 30, 254, 255);
}

// An indexed PNG whose palette holds the 6-bit values widened to 8 bits, so
// that the kit reads back exactly the indices and the palette.
bool WritePicture(const std::string& path, const Canvas& canvas, const Palette& palette) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr;
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 256> colours{};
    const std::vector<uint8_t> bytes = palette.Bytes();
    auto widen = [](uint8_t v) { return static_cast<png_byte>((v << 2) | (v >> 4)); };
    for (size_t i = 0; i < colours.size(); ++i) {
      colours[i] = {widen(bytes[3 * i]), widen(bytes[3 * i + 1]), widen(bytes[3 * i + 2])};
    }
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    for (int y = 0; y < kHeight; ++y) png_write_row(png, &canvas.px[static_cast<size_t>(y * kWidth)]);
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: zul-pictures FONT_DIR TITLE.png CLOSING.png\n";
    return 2;
  }
  std::string dir = argv[1];
  Font big, small;
  if (!big.Load(dir + "/Lat15-TerminusBold32x16.psf.gz") ||
      !small.Load(dir + "/Lat15-TerminusBold16.psf.gz")) {
    std::cerr << "zul-pictures: cannot read the Terminus console fonts in " << dir << "\n";
    return 1;
  }

  Canvas title, closing;
  Palette title_palette, closing_palette;
  Title(big, small, title, title_palette);
  Closing(big, small, closing, closing_palette);
  if (!WritePicture(argv[2], title, title_palette) || !WritePicture(argv[3], closing, closing_palette)) {
    std::cerr << "zul-pictures: cannot write the pictures\n";
    return 1;
  }
  return 0;
}
