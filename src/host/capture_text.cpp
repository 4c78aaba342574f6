// The visible text screen as cells and as UTF-8.
#include <algorithm>

#include "charset/cp437.h"
#include "host/capture.h"
#include "pc/video.h"

namespace host {

using screen::TextScreen;

std::array<uint8_t, TextScreen::kBytes> VisibleCells() {
  std::array<uint8_t, TextScreen::kBytes> cells{};
  const pc::VideoState& video = pc::Video();
  const size_t start = size_t{pc::CrtcStartCell()} * 2;
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = video.text[(start + i) % video.text.size()];
  return cells;
}

std::string Cp437ToUtf8(uint8_t c) { return cp437::EncodeUtf8(c == 0 ? U' ' : cp437::kToUnicode[c]); }

std::string VisibleText() {
  if (pc::Video().mode != 0x03) return {};
  const auto cells = VisibleCells();
  std::string text;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    std::string line;
    for (int col = 1; col <= TextScreen::kColumns; ++col) line += Cp437ToUtf8(cells[TextScreen::CellOffset(col, row)]);
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace host
