// The visible text screen as cells and as UTF-8.
#include <algorithm>

#include "charset/cp437.h"
#include "host/capture.h"
#include "pc/video.h"

namespace host {

std::array<uint8_t, 4000> VisibleCells() {
  std::array<uint8_t, 4000> cells{};
  const pc::VideoState& video = pc::Video();
  const size_t start = size_t{pc::CrtcStartCell()} * 2;
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = video.text[(start + i) % video.text.size()];
  return cells;
}

std::string Cp437ToUtf8(uint8_t c) { return cp437::EncodeUtf8(c == 0 ? U' ' : cp437::kToUnicode[c]); }

std::string VisibleText() {
  if (pc::Video().mode != 0x03) return {};
  const std::array<uint8_t, 4000> cells = VisibleCells();
  std::string text;
  for (int row = 0; row < 25; ++row) {
    std::string line;
    for (int col = 0; col < 80; ++col) line += Cp437ToUtf8(cells[(row * 80 + col) * 2]);
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace host
