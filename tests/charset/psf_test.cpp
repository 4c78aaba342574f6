// The console-font reader: real fonts load, damaged ones
// are refused without reading past their end.
#include "charset/psf.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

namespace {

std::vector<uint8_t> Gunzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  std::vector<uint8_t> data;
  if (!f) return data;
  uint8_t buf[4096];
  for (int n; (n = gzread(f, buf, sizeof buf)) > 0;) data.insert(data.end(), buf, buf + n);
  gzclose(f);
  return data;
}

TEST(PsfFont, ReadsBothVersionsWithTheirUnicodeTables) {
  struct Case {
    const char* file;
    int width, height;
  };
  const Case cases[] = {{"Lat15-TerminusBold32x16.psf.gz", 16, 32}, {"default8x16.psf.gz", 8, 16}};
  for (const auto& c : cases) {
    font::Font font;
    ASSERT_TRUE(font.Load(std::string("/usr/share/consolefonts/") + c.file)) << c.file;
    EXPECT_EQ(font.width, c.width);
    EXPECT_EQ(font.height, c.height);
    ASSERT_TRUE(font.map.count(U'A'));
    bool lit = false;
    for (int y = 0; y < font.height; ++y)
      for (int x = 0; x < font.width; ++x) lit |= font.Pixel(U'A', x, y);
    EXPECT_TRUE(lit) << c.file;
    EXPECT_FALSE(font.Pixel(U' ', font.width / 2, font.height / 2));
  }
}

TEST(PsfFont, DamagedFontsAreRefusedOrReadSafely) {
  const auto whole = Gunzip("/usr/share/consolefonts/Lat15-TerminusBold16.psf.gz");
  ASSERT_GT(whole.size(), 4096u);
  font::Font font;
  // Cut short anywhere in the header or the glyphs: refused.
  for (size_t n : {size_t{0}, size_t{3}, size_t{31}, size_t{32}, size_t{1000}, whole.size() / 2}) {
    EXPECT_FALSE(font.Parse({whole.begin(), whole.begin() + static_cast<long>(n)})) << n;
  }
  // Random damage: whatever the outcome, no read past the data (sanitizers).
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    auto data = whole;
    for (int e = 0; e < 4; ++e) data[rng() % 32] = static_cast<uint8_t>(rng());
    data.resize(rng() % data.size());
    if (font.Parse(data)) font.Pixel(U'A', 3, 3);
  }
}

}  // namespace
