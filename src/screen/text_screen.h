// The text screen's cell form: 25 rows of 80 cells, each a character byte
// (code page 437) then an attribute byte. Menu screens, built-in pages,
// article lines and VideoMemory all lay cells out this way.
#pragma once

#include <array>
#include <cstdint>

namespace screen {

struct TextScreen {
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kCellBytes = 2;
  static constexpr int kRowBytes = kColumns * kCellBytes;  // 160
  static constexpr int kCells = kRows * kColumns;          // 2,000
  static constexpr int kBytes = kRows * kRowBytes;         // 4,000

  // Byte offset of the cell at 1-based column and row.
  static constexpr int CellOffset(int column, int row) {
    return ((row - 1) * kColumns + (column - 1)) * kCellBytes;
  }

  std::array<uint8_t, kBytes> cells{};
};

}  // namespace screen
