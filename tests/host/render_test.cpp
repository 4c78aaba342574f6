// The adapter's picture: 9-dot cells, colours, blink, cursor, scroll origin,
// the mouse pointer, mode 13h, and PNG files of it.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host/capture.h"
#include "pc/mouse.h"
#include "pc/video.h"
#include "support/still_machine.h"

namespace {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

constexpr int kAttributeToDac[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Each DAC entry e holds a colour of its own: red e, green 63 - e, blue e / 2.
Rgb EntryColour(int e) {
  const auto expand = [](int v) { return static_cast<uint8_t>(v << 2 | v >> 4); };
  return {expand(e & 63), expand(63 - (e & 63)), expand((e & 63) / 2)};
}
Rgb Colour(int attribute_colour) { return EntryColour(kAttributeToDac[attribute_colour]); }

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::VideoState& v = machine_.Boot(0x03);
    for (int e = 0; e < 64; ++e) {
      v.dac[e * 3] = static_cast<uint8_t>(e);
      v.dac[e * 3 + 1] = static_cast<uint8_t>(63 - e);
      v.dac[e * 3 + 2] = static_cast<uint8_t>(e / 2);
    }
    // Glyph g: every line l shows the bit pattern of g ^ l, so that a dot
    // tells which glyph line of which character it came from.
    for (int g = 0; g < 256; ++g)
      for (int l = 0; l < 16; ++l) v.font[g * 16 + l] = static_cast<uint8_t>(g ^ l);
    for (size_t i = 0; i < v.text.size(); i += 2) {
      v.text[i] = 0;
      v.text[i + 1] = 0x07;
    }
    v.cursor_start = 0x20;  // hidden unless a test shows it
  }

  static void PutCell(int cell, uint8_t ch, uint8_t attr) {
    pc::Video().text[cell * 2] = ch;
    pc::Video().text[cell * 2 + 1] = attr;
  }

  static void SetOrigin(uint16_t start, uint8_t row_scan) {
    pc::Video().crtc[0x0C] = static_cast<uint8_t>(start >> 8);
    pc::Video().crtc[0x0D] = static_cast<uint8_t>(start);
    pc::Video().crtc[0x08] = row_scan;
  }

  static Rgb Pixel(const host::Frame& f, int x, int y) {
    const uint8_t* p = &f.rgb[(static_cast<size_t>(y) * f.width + x) * 3];
    return {p[0], p[1], p[2]};
  }

  // The nine dots of one screen line of a cell, '#' for foreground and '.'
  // for background; '?' for any other colour.
  static std::string Dots(const host::Frame& f, int col, int y, Rgb fg, Rgb bg) {
    std::string dots;
    for (int x = col * 9; x < col * 9 + 9; ++x) {
      const Rgb c = Pixel(f, x, y);
      dots += c == fg ? '#' : c == bg ? '.' : '?';
    }
    return dots;
  }

  test::StillMachine machine_;
};

TEST_F(RenderTest, TextFrameIs720By400) {
  const host::Frame f = host::RenderFrame(0);
  EXPECT_EQ(f.width, 720);
  EXPECT_EQ(f.height, 400);
  EXPECT_EQ(f.rgb.size(), 720u * 400 * 3);
}

TEST_F(RenderTest, NinthColumnRepeatsOnlyForLineGraphics) {
  struct Case {
    uint8_t ch;
    const char* dots;  // glyph line 0 of character c is c itself
  };
  const Case cases[] = {{0xC1, "##.....##"}, {0xDF, "##.######"}, {0xC0, "##......."}, {0xBF, "#.######."},
                        {0xE1, "###....#."}, {0xA1, "#.#....#."}, {0x01, ".......#."}};
  for (int i = 0; i < 7; ++i) PutCell(i, cases[i].ch, 0x1E);
  const host::Frame f = host::RenderFrame(0);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(Dots(f, i, 0, Colour(14), Colour(1)), cases[i].dots) << static_cast<int>(cases[i].ch);
  // 0xC0 on glyph line 1 is 0xC1: its 8th dot is on, so the 9th repeats it.
  EXPECT_EQ(Dots(f, 2, 1, Colour(14), Colour(1)), "##.....##");
}

TEST_F(RenderTest, AttributeColoursGoThroughTheAdapterPalette) {
  for (int k = 0; k < 16; ++k) PutCell(k, 0xFF, static_cast<uint8_t>((k & 7) << 4 | k));
  // 0xFF ^ 0 = all dots on in line 0, 0xFF ^ 0xF = 0xF0 in line 15.
  const host::Frame f = host::RenderFrame(0);
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Pixel(f, k * 9, 0), Colour(k));
    EXPECT_EQ(Pixel(f, k * 9 + 7, 15), Colour(k & 7));
  }
  EXPECT_EQ(Pixel(f, 6 * 9, 0), (Rgb{81, 174, 40}));  // entry 20: 6-bit 20, 43, 10
  EXPECT_EQ(Pixel(f, 15 * 9, 0), (Rgb{255, 0, 125}));
}

TEST_F(RenderTest, BlinkShowsForegroundSixteenFramesOfThirtyTwo) {
  PutCell(0, 0xFF, 0x9E);  // blinking yellow on blue
  PutCell(1, 0xFF, 0xC0);  // blink bit limits the background to colour 4
  struct Case {
    int64_t frame;
    bool on;
  };
  for (const Case c :
       {Case{0, true}, Case{15, true}, Case{16, false}, Case{31, false}, Case{32, true}, Case{48, false}}) {
    SCOPED_TRACE(c.frame);
    const host::Frame f = host::RenderFrame(c.frame);
    EXPECT_EQ(Dots(f, 0, 0, Colour(14), Colour(1)), c.on ? "########." : ".........");
    EXPECT_EQ(Pixel(f, 9 + 8, 15), Colour(4));  // 9th dot: background
  }
}

TEST_F(RenderTest, CursorBlinksOnItsShapeLinesInForeground) {
  const int row = 3, col = 5;
  PutCell(row * 80 + col, 0x00, 0x4A);  // glyph 0: line l shows l
  pc::Video().cursor_row = row;
  pc::Video().cursor_col = col;
  pc::Video().cursor_start = 13;
  pc::Video().cursor_end = 14;
  const Rgb fg = Colour(10), bg = Colour(4);
  for (int64_t frame : {0, 7, 8, 15, 16}) {
    SCOPED_TRACE(frame);
    const host::Frame f = host::RenderFrame(frame);
    const bool on = frame % 16 < 8;
    EXPECT_EQ(Dots(f, col, row * 16 + 12, fg, bg), "....##...");  // glyph line 12
    EXPECT_EQ(Dots(f, col, row * 16 + 13, fg, bg), on ? "#########" : "....##.#.");
    EXPECT_EQ(Dots(f, col, row * 16 + 14, fg, bg), on ? "#########" : "....###..");
    EXPECT_EQ(Dots(f, col, row * 16 + 15, fg, bg), "....####.");
  }
  pc::Video().cursor_start = 0x20 | 13;  // the hiding bit
  EXPECT_EQ(Dots(host::RenderFrame(0), col, row * 16 + 13, fg, bg), "....##.#.");
}

TEST_F(RenderTest, StartCellAndRowScanChooseTheFirstLineShown) {
  // Character of cell k is k's row number, so glyph line l of row r shows r ^ l.
  for (int cell = 0; cell < 16384; ++cell) PutCell(cell, static_cast<uint8_t>(cell / 80), 0x0F);
  const auto line_bits = [](const host::Frame& f, int y) {
    int bits = 0;
    for (int x = 0; x < 8; ++x) bits = bits << 1 | (Pixel(f, x, y) == Colour(15));
    return bits;
  };
  struct Case {
    uint16_t start;
    uint8_t row_scan;
    int y;
    int row, line;  // which text row and glyph line screen line y shows
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},
      {0, 0, 399, 24, 15},
      {80 * 3, 5, 0, 3, 5},
      {80 * 3, 5, 10, 3, 15},
      {80 * 3, 5, 11, 4, 0},
      {80 * 3, 5, 399, 28, 4},
      {80 * 100, 15, 0, 100, 15},
      {80 * 100, 15, 399, 125, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "/" << static_cast<int>(c.row_scan) << " y=" << c.y);
    SetOrigin(c.start, c.row_scan);
    EXPECT_EQ(line_bits(host::RenderFrame(0), c.y), (c.row ^ c.line) & 0xFF);
  }
}

TEST_F(RenderTest, CellsWrapWithinTextMemory) {
  PutCell(16383, 'A', 0x0F);
  PutCell(0, 'B', 0x0F);
  SetOrigin(16383, 0);
  const host::Frame f = host::RenderFrame(0);
  EXPECT_EQ(Dots(f, 0, 0, Colour(15), Colour(0)), ".#.....#.");  // 'A' = 41h
  EXPECT_EQ(Dots(f, 1, 0, Colour(15), Colour(0)), ".#....#..");  // 'B' = 42h
}

TEST_F(RenderTest, MousePointerInvertsItsCell) {
  ASSERT_EQ(pc::mouse::Reset(), 0xFFFF);
  pc::mouse::SetPosition(8 * 7, 8 * 2);  // column 7, row 2
  pc::mouse::ShowCursor();
  ASSERT_TRUE(pc::mouse::PointerVisible());
  PutCell(2 * 80 + 7, 0xFF, 0x1E);  // yellow on blue becomes 0x69: blue on brown
  const host::Frame f = host::RenderFrame(0);
  EXPECT_EQ(Pixel(f, 7 * 9, 2 * 16), Colour(0x9));
  EXPECT_EQ(Pixel(f, 7 * 9 + 8, 2 * 16), Colour(0x6));
  pc::mouse::HideCursor();
  EXPECT_EQ(Pixel(host::RenderFrame(0), 7 * 9, 2 * 16), Colour(0xE));
}

TEST_F(RenderTest, Mode13hShowsEachByteThroughTheDac) {
  pc::VideoState& v = pc::Video();
  v.mode = 0x13;
  v.dac[200 * 3] = 63;
  v.dac[200 * 3 + 1] = 32;
  v.dac[200 * 3 + 2] = 1;
  v.graphics[199 * 320 + 319] = 200;
  v.graphics[0] = 5;
  const host::Frame f = host::RenderFrame(0);
  ASSERT_EQ(f.width, 320);
  ASSERT_EQ(f.height, 200);
  EXPECT_EQ(Pixel(f, 319, 199), (Rgb{255, 130, 4}));
  EXPECT_EQ(Pixel(f, 0, 0), EntryColour(5));
}

TEST_F(RenderTest, PngHoldsTheFrame) {
  PutCell(0, 0xDB, 0x4E);
  const host::Frame f = host::RenderFrame(0);
  const std::string path = (std::filesystem::temp_directory_path() / "zul_render_test.png").string();
  ASSERT_TRUE(host::WritePng(path, f));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(image.width, 720u);
  EXPECT_EQ(image.height, 400u);
  EXPECT_EQ(pixels, f.rgb);
  std::filesystem::remove(path);

  EXPECT_FALSE(host::WritePng("/nonexistent-dir/x.png", f));
}

}  // namespace
