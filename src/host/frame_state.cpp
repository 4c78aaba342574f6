// The state a frame is drawn from, compared to skip unchanged frames.
#include "host/frame_state.h"

#include "pc/clock.h"
#include "pc/mouse.h"
#include "pc/video.h"

namespace host {
namespace {

void Append(std::vector<uint8_t>& out, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}

}  // namespace

// Fills `out` with everything the picture of frame_number depends on, so equal vectors mean
// identical frames; the mode and DAC come first in every mode.
void VisibleState(int64_t frame_number, std::vector<uint8_t>& out) {
  const pc::VideoState& v = pc::Video();
  out.clear();
  out.push_back(v.mode);
  Append(out, v.dac.data(), v.dac.size());
  if (v.mode == 0x13) {
    // In mode 13h the pixels and DAC alone are kept; the cursor, font and pointer are not part of
    // the state.
    Append(out, v.graphics.data(), 320 * 200);
    return;
  }
  const uint16_t start = pc::CrtcStartCell();
  const uint8_t row_scan = pc::CrtcRowScan();
  bool blinking = false;
  bool cursor_shown = false;
  const int cursor_cell = v.cursor_row * 80 + v.cursor_col;
  // Takes 26 rows, one more than the 25 visible, with cell numbers wrapping at 16384.
  for (int i = 0; i < 26 * 80; ++i) {
    const int cell = (start + i) % 16384;
    out.push_back(v.text[cell * 2]);
    out.push_back(v.text[cell * 2 + 1]);
    // Blinking counts if any captured attribute has bit 7 set.
    blinking |= (v.text[cell * 2 + 1] & 0x80) != 0;
    // The cursor counts only when its cell is among the captured cells and the cursor is visible.
    cursor_shown |= cell == cursor_cell;
  }
  cursor_shown &= pc::CursorVisible();
  Append(out, v.font.data(), v.font.size());
  const bool pointer = pc::mouse::PointerVisible();
  // A hidden pointer records coordinates 0, so moving it while hidden does not change the state.
  const uint16_t px = pointer ? pc::mouse::PointerX() : 0;
  const uint16_t py = pointer ? pc::mouse::PointerY() : 0;
  // The blink phases are recorded only when something would show: the cursor is on for 8 of every
  // 16 frames and blinking text for 16 of every 32. At frame 20, the cursor phase is 20 % 16 = 4 <
  // 8, giving 1, and the text phase is 20 % 32 = 20, giving 0.
  const uint8_t misc[] = {static_cast<uint8_t>(start),
                          static_cast<uint8_t>(start >> 8),
                          row_scan,
                          cursor_shown,
                          cursor_shown ? v.cursor_start : uint8_t{0},
                          cursor_shown ? v.cursor_end : uint8_t{0},
                          static_cast<uint8_t>(cursor_shown ? frame_number % 16 < 8 : 0),
                          static_cast<uint8_t>(blinking ? frame_number % 32 < 16 : 0),
                          pointer,
                          static_cast<uint8_t>(px),
                          static_cast<uint8_t>(px >> 8),
                          static_cast<uint8_t>(py),
                          static_cast<uint8_t>(py >> 8)};
  Append(out, misc, sizeof misc);
}

}  // namespace host
