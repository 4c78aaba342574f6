// The adapter's picture from the emulated VGA state: 80x25 text in 9-dot
// cells, or the 320x200 256-colour mode, through the DAC.
#include <cstring>

#include "host/capture.h"
#include "pc/mouse.h"
#include "pc/video.h"

namespace host {
namespace {

constexpr int kColumns = 80;
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kTextWidth = kColumns * kCellWidth;  // 720
constexpr int kTextHeight = 25 * kCellHeight;      // 400
// Each cell takes two bytes, character then attribute. Masking with kTextCells - 1, a power of two
// minus one, wraps any cell index into the 32 KB.
constexpr int kTextCells = 32768 / 2;              // cells wrap within 32 KB
constexpr int kGraphicsWidth = 320;
constexpr int kGraphicsHeight = 200;

// The attribute controller's palette registers in text mode.
constexpr uint8_t kAttributeToDac[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

constexpr uint32_t kOpaque = 0xFF000000;

// Widens a 6-bit DAC level to 8 bits by copying its top two bits into the low two: 63 becomes 255,
// 0 stays 0, and 32 becomes 130.
uint8_t Expand6(uint8_t v) {
  v &= 63;
  return static_cast<uint8_t>(v << 2 | v >> 4);
}

uint32_t DacColour(const pc::VideoState& v, int entry) {
  // Each DAC entry is three bytes: red, green, blue.
  const uint8_t* c = &v.dac[entry * 3];
  return kOpaque | uint32_t{Expand6(c[0])} << 16 | uint32_t{Expand6(c[1])} << 8 | Expand6(c[2]);
}

// Four dots of a cell line, for every attribute and every 4-bit piece of a
// glyph line: a line is drawn with two copies and a 9th dot.
struct DotTables {
  // `quad` holds, for each attribute and each 4-bit nibble, four colours with the nibble's highest
  // bit leftmost.
  uint32_t quad[256][16][4];
  uint32_t fg[256];
  uint32_t bg[256];
};

void BuildDotTables(DotTables& t, const uint32_t (&colours)[16]) {
  for (int attr = 0; attr < 256; ++attr) {
    t.fg[attr] = colours[attr & 15];
    // Only bits 4 to 6 choose the background colour.
    t.bg[attr] = colours[(attr >> 4) & 7];  // bit 7 blinks
    for (int bits = 0; bits < 16; ++bits)
      for (int dot = 0; dot < 4; ++dot)
        t.quad[attr][bits][dot] = (bits >> (3 - dot)) & 1 ? t.fg[attr] : t.bg[attr];
  }
}

void RenderText(FramePixels& frame, int64_t frame_number) {
  const pc::VideoState& v = pc::Video();
  uint32_t colours[16];
  for (int k = 0; k < 16; ++k) colours[k] = DacColour(v, kAttributeToDac[k]);
  // A fade changes the colours every frame; a still screen keeps them.
  static DotTables tables;
  static uint32_t built_for[16];
  static bool built = false;
  if (!built || std::memcmp(built_for, colours, sizeof colours) != 0) {
    BuildDotTables(tables, colours);
    std::memcpy(built_for, colours, sizeof colours);
    built = true;
  }

  const int start = pc::CrtcStartCell();
  // The row scan shifts the picture up by that many scan lines within the first row, from 0 to 15.
  const int row_scan = pc::CrtcRowScan() & 15;
  // Blinking text follows a 32-frame cycle, shown for the first 16 frames. The cursor follows a
  // 16-frame cycle, shown for 8.
  const bool blink_on = frame_number % 32 < 16;

  int cursor_cell = -1;
  int cursor_first = 0;
  // With the default range of 0 to -1, no glyph line falls inside, so the cursor is drawn nowhere.
  int cursor_last = -1;
  if (pc::CursorVisible() && frame_number % 16 < 8) {
    cursor_cell = v.cursor_row * kColumns + v.cursor_col;
    cursor_first = v.cursor_start & 31;
    cursor_last = v.cursor_end & 31;
  }

  int pointer_cell = -1;
  if (pc::mouse::PointerVisible()) {
    // Mouse coordinates are divided into 8x8 cells: x = 639, y = 199 falls in column 79, row 24.
    const int col = pc::mouse::PointerX() / 8;
    const int row = pc::mouse::PointerY() / 8;
    if (col < kColumns && row < 25) pointer_cell = (start + row * kColumns + col) & (kTextCells - 1);
  }

  uint32_t* out = frame.pixels.data();
  for (int y = 0; y < kTextHeight; ++y) {
    // With a nonzero row scan, lines run past row 24 into the next row in memory; the wrap mask
    // keeps the cell index in range.
    const int line = y + row_scan;
    const int text_row = line / kCellHeight;
    const int glyph_line = line % kCellHeight;
    const int row_cell = start + text_row * kColumns;
    // The font holds 16 bytes per glyph, so a glyph's line sits at ch * 16 + glyph_line.
    const uint8_t* font_line = &v.font[glyph_line];
    for (int col = 0; col < kColumns; ++col, out += kCellWidth) {
      const int cell = (row_cell + col) & (kTextCells - 1);
      const uint8_t ch = v.text[cell * 2];
      uint8_t attr = v.text[cell * 2 + 1];
      // XOR with 0x77 swaps the foreground and background colour bits while keeping bright (bit 3)
      // and blink (bit 7): 0x07 becomes 0x70.
      if (cell == pointer_cell) attr ^= 0x77;

      if (cell == cursor_cell && glyph_line >= cursor_first && glyph_line <= cursor_last) {
        std::fill(out, out + kCellWidth, tables.fg[attr]);  // the cursor covers all nine dots
        continue;
      }
      unsigned bits = font_line[ch * kCellHeight];
      if ((attr & 0x80) && !blink_on) bits = 0;
      // The high nibble fills dots 0 to 3 and the low nibble fills dots 4 to 7, each copy being
      // four 32-bit pixels.
      std::memcpy(out, tables.quad[attr][bits >> 4], 16);
      std::memcpy(out + 4, tables.quad[attr][bits & 15], 16);
      // The 9th dot: the line-graphics characters repeat their 8th column.
      out[8] = (ch & 0xE0) == 0xC0 && (bits & 1) ? tables.fg[attr] : tables.bg[attr];
    }
  }
}

void RenderGraphics(FramePixels& frame) {
  const pc::VideoState& v = pc::Video();
  uint32_t colours[256];
  for (int k = 0; k < 256; ++k) colours[k] = DacColour(v, k);
  // Each byte of graphics memory indexes the full 256-entry DAC, so no attribute palette applies.
  for (int i = 0; i < kGraphicsWidth * kGraphicsHeight; ++i) frame.pixels[i] = colours[v.graphics[i]];
}

}  // namespace

void RenderPixelsInto(FramePixels& frame, int64_t frame_number) {
  // Only mode 0x13 is drawn as graphics; any other mode is drawn as 80x25 text.
  const bool graphics = pc::Video().mode == 0x13;
  frame.width = graphics ? kGraphicsWidth : kTextWidth;
  frame.height = graphics ? kGraphicsHeight : kTextHeight;
  frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
  // Negative frame numbers are clamped to zero so the modulo blink tests never see a negative
  // remainder.
  if (frame_number < 0) frame_number = 0;
  if (graphics) RenderGraphics(frame);
  else RenderText(frame, frame_number);
}

// Drops the alpha byte and writes red, green, blue, three bytes per pixel.
void ToRgb(const FramePixels& pixels, Frame& frame) {
  frame.width = pixels.width;
  frame.height = pixels.height;
  frame.rgb.resize(pixels.pixels.size() * 3);
  uint8_t* out = frame.rgb.data();
  for (const uint32_t p : pixels.pixels) {
    *out++ = static_cast<uint8_t>(p >> 16);
    *out++ = static_cast<uint8_t>(p >> 8);
    *out++ = static_cast<uint8_t>(p);
  }
}

// Builds fresh pixel and RGB buffers on every call.
Frame RenderFrame(int64_t frame_number) {
  FramePixels pixels;
  RenderPixelsInto(pixels, frame_number);
  Frame frame;
  ToRgb(pixels, frame);
  return frame;
}

}  // namespace host
