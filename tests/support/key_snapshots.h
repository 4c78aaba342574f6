// What the adapter showed each time a key went down: taken in the keyboard
// interrupt, before the BIOS stores the key, so the screen is the one the
// program was waiting on.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/capture.h"
#include "pc/clock.h"
#include "pc/ports.h"
#include "pc/video.h"

namespace test {

struct KeySnapshot {
  uint8_t scan;                       // the make code
  std::array<uint8_t, 4000> visible;  // the 25 rows shown
  std::array<uint8_t, 32768> text;    // all of text memory
  uint16_t start_cell;
  uint8_t row_scan;
  uint8_t cursor_row, cursor_col;
  bool cursor_visible;

  // Characters of visible row `row` (1-based) from `column` on.
  std::string Text(int row, int column, size_t count) const {
    std::string s;
    for (size_t i = 0; i < count; ++i) s += static_cast<char>(visible[((row - 1) * 80 + column - 1 + i) * 2]);
    return s;
  }
  const uint8_t* Row(int row) const { return visible.data() + (row - 1) * 160; }
};

// Installed over vector 09h for its lifetime.
class KeySnapshots {
 public:
  KeySnapshots() {
    taken_.clear();
    chained_ = pc::GetVector(0x09);
    pc::SetVector(0x09, Take);
  }
  ~KeySnapshots() { pc::SetVector(0x09, chained_); }
  const std::vector<KeySnapshot>& taken() const { return taken_; }

 private:
  static void Take() {
    const uint8_t code = pc::InByte(0x60);
    if (code < 0x80 && code != 0x2A && code != 0xE0) {
      const pc::VideoState& v = pc::Video();
      taken_.push_back({code, host::VisibleCells(), v.text, pc::CrtcStartCell(), pc::CrtcRowScan(),
                        v.cursor_row, v.cursor_col, pc::CursorVisible()});
    }
    chained_();
  }
  static inline pc::InterruptHandler chained_ = nullptr;
  static inline std::vector<KeySnapshot> taken_;
};

}  // namespace test
