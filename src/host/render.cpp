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
constexpr int kTextCells = 32768 / 2;              // cells wrap within 32 KB
constexpr int kGraphicsWidth = 320;
constexpr int kGraphicsHeight = 200;

// The attribute controller's palette registers in text mode.
constexpr uint8_t kAttributeToDac[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

struct Rgb {
  uint8_t r, g, b;
};

uint8_t Expand6(uint8_t v) {
  v &= 63;
  return static_cast<uint8_t>(v << 2 | v >> 4);
}

Rgb DacColour(const pc::VideoState& v, int entry) {
  const uint8_t* c = &v.dac[entry * 3];
  return {Expand6(c[0]), Expand6(c[1]), Expand6(c[2])};
}

// Four dots of a cell line as 12 bytes of RGB, for every attribute and every
// 4-bit piece of a glyph line: a line is drawn with two copies and a 9th dot.
struct DotTables {
  uint8_t quad[256][16][12];
  Rgb fg[256];
  Rgb bg[256];
};

void BuildDotTables(DotTables& t, const Rgb (&colours)[16]) {
  for (int attr = 0; attr < 256; ++attr) {
    t.fg[attr] = colours[attr & 15];
    t.bg[attr] = colours[(attr >> 4) & 7];  // bit 7 blinks
    for (int bits = 0; bits < 16; ++bits)
      for (int dot = 0; dot < 4; ++dot) {
        const Rgb& c = (bits >> (3 - dot)) & 1 ? t.fg[attr] : t.bg[attr];
        uint8_t* p = &t.quad[attr][bits][dot * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
      }
  }
}

void RenderText(Frame& frame, int64_t frame_number) {
  const pc::VideoState& v = pc::Video();
  Rgb colours[16];
  for (int k = 0; k < 16; ++k) colours[k] = DacColour(v, kAttributeToDac[k]);
  // A fade changes the colours every frame; a still screen keeps them.
  static DotTables tables;
  static Rgb built_for[16];
  static bool built = false;
  if (!built || std::memcmp(built_for, colours, sizeof colours) != 0) {
    BuildDotTables(tables, colours);
    std::memcpy(built_for, colours, sizeof colours);
    built = true;
  }

  const int start = pc::CrtcStartCell();
  const int row_scan = pc::CrtcRowScan() & 15;
  const bool blink_on = frame_number % 32 < 16;

  int cursor_cell = -1;
  int cursor_first = 0;
  int cursor_last = -1;
  if (pc::CursorVisible() && frame_number % 16 < 8) {
    cursor_cell = v.cursor_row * kColumns + v.cursor_col;
    cursor_first = v.cursor_start & 31;
    cursor_last = v.cursor_end & 31;
  }

  int pointer_cell = -1;
  if (pc::mouse::PointerVisible()) {
    const int col = pc::mouse::PointerX() / 8;
    const int row = pc::mouse::PointerY() / 8;
    if (col < kColumns && row < 25) pointer_cell = (start + row * kColumns + col) & (kTextCells - 1);
  }

  uint8_t* out = frame.rgb.data();
  for (int y = 0; y < kTextHeight; ++y) {
    const int line = y + row_scan;
    const int text_row = line / kCellHeight;
    const int glyph_line = line % kCellHeight;
    const int row_cell = start + text_row * kColumns;
    const uint8_t* font_line = &v.font[glyph_line];
    for (int col = 0; col < kColumns; ++col, out += kCellWidth * 3) {
      const int cell = (row_cell + col) & (kTextCells - 1);
      const uint8_t ch = v.text[cell * 2];
      uint8_t attr = v.text[cell * 2 + 1];
      if (cell == pointer_cell) attr ^= 0x77;

      if (cell == cursor_cell && glyph_line >= cursor_first && glyph_line <= cursor_last) {
        const uint8_t* quad = tables.quad[attr][15];  // the cursor covers all nine dots
        std::memcpy(out, quad, 12);
        std::memcpy(out + 12, quad, 12);
        std::memcpy(out + 24, quad, 3);
        continue;
      }
      unsigned bits = font_line[ch * kCellHeight];
      if ((attr & 0x80) && !blink_on) bits = 0;
      std::memcpy(out, tables.quad[attr][bits >> 4], 12);
      std::memcpy(out + 12, tables.quad[attr][bits & 15], 12);
      // The 9th dot: the line-graphics characters repeat their 8th column.
      const Rgb& ninth = (ch & 0xE0) == 0xC0 && (bits & 1) ? tables.fg[attr] : tables.bg[attr];
      out[24] = ninth.r;
      out[25] = ninth.g;
      out[26] = ninth.b;
    }
  }
}

void RenderGraphics(Frame& frame) {
  const pc::VideoState& v = pc::Video();
  Rgb colours[256];
  for (int k = 0; k < 256; ++k) colours[k] = DacColour(v, k);
  uint8_t* out = frame.rgb.data();
  for (int i = 0; i < kGraphicsWidth * kGraphicsHeight; ++i) {
    const Rgb& c = colours[v.graphics[i]];
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out += 3;
  }
}

}  // namespace

void RenderFrameInto(Frame& frame, int64_t frame_number) {
  const bool graphics = pc::Video().mode == 0x13;
  frame.width = graphics ? kGraphicsWidth : kTextWidth;
  frame.height = graphics ? kGraphicsHeight : kTextHeight;
  frame.rgb.resize(static_cast<size_t>(frame.width) * frame.height * 3);
  if (frame_number < 0) frame_number = 0;
  if (graphics) RenderGraphics(frame);
  else RenderText(frame, frame_number);
}

Frame RenderFrame(int64_t frame_number) {
  Frame frame;
  RenderFrameInto(frame, frame_number);
  return frame;
}

}  // namespace host
