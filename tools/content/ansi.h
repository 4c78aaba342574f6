// ANSI text art (code page 437 or UTF-8, with SGR colours and cursor moves)
// turned into rows of 80 character/attribute cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"
#include "screen/text_screen.h"

namespace content {

constexpr int kColumns = screen::TextScreen::kColumns;
constexpr int kRowBytes = screen::TextScreen::kRowBytes;

struct CellRows {
  std::vector<uint8_t> bytes;  // rows x 160: character, attribute
  int Rows() const { return static_cast<int>(bytes.size()) / kRowBytes; }
};

// Parses data as ANSI art. The art's height is the last row that received a
// character; at most max_rows rows. Errors name file and the source line.
CellRows ParseAnsi(std::string_view data, const std::string& file, int max_rows, Diagnostics& diagnostics);

}  // namespace content
