// The visible screen as cells, as UTF-8 and as the state a frame is drawn from.
#include <algorithm>

#include "charset/cp437.h"
#include "host/capture.h"
#include "pc/video.h"

namespace host {

using screen::TextScreen;

std::array<uint8_t, TextScreen::kBytes> VisibleCells() {
  std::array<uint8_t, TextScreen::kBytes> cells{};
  const pc::VideoState& video = pc::Video();
  // Cells are read from byte offset start * 2 and wrap at the end of text memory, so a start near
  // the end continues from the front.
  const size_t start = size_t{pc::CrtcStartCell()} * 2;
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = video.text[(start + i) % video.text.size()];
  return cells;
}

std::vector<uint8_t> ScreenState() {
  const pc::VideoState& video = pc::Video();
  std::vector<uint8_t> state;
  // Mode 13h contributes the 64,000 pixel bytes; any other mode contributes the visible cells and
  // the row scan. The DAC follows in both cases.
  if (video.mode == 0x13) {
    state.assign(video.graphics.begin(), video.graphics.begin() + 320 * 200);
  } else {
    const std::array<uint8_t, 4000> cells = VisibleCells();
    state.assign(cells.begin(), cells.end());
    state.push_back(pc::CrtcRowScan());
  }
  state.insert(state.end(), video.dac.begin(), video.dac.end());
  return state;
}

// A zero byte shows as a space, so zero-filled cells are trimmed from VisibleText lines like
// spaces.
std::string Cp437ToUtf8(uint8_t c) { return cp437::EncodeUtf8(c == 0 ? U' ' : cp437::kToUnicode[c]); }

std::string VisibleText() {
  // Only mode 03h yields text; any other mode gives an empty string.
  if (pc::Video().mode != 0x03) return {};
  const auto cells = VisibleCells();
  std::string text;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    std::string line;
    for (int col = 1; col <= TextScreen::kColumns; ++col)
      line += Cp437ToUtf8(cells[TextScreen::CellOffset(col, row)]);
    // For a line of only spaces, find_last_not_of returns npos, and npos + 1 wraps to 0, which
    // empties the line.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace host
