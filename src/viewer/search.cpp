// Text search: line input, the prompt and the hit screens.
#include "viewer/search.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pc/runtime.h"
#include "pc/video.h"
#include "screen/screen.h"
#include "screen/text_screen.h"
#include "viewer/viewer.h"

namespace viewer {

namespace {

constexpr uint8_t kEchoAttribute = 0x07;
constexpr uint8_t kBrightAttribute = 0x0F;
constexpr uint16_t kRuleCell = 0x07C4;  // horizontal line, attribute 7
constexpr uint16_t kBlankCell = 0x0720;
constexpr int32_t kPromptRow = 11;  // screen row of the prompt's upper line
constexpr int32_t kHitRow = 11;     // screen row of a hit's line from line 12 on
constexpr int kArticleRows = 23;    // rows 0..22; row 23 is the rule
constexpr int kScreenBytes = screen::TextScreen::kBytes;
constexpr std::string_view kHitChoices = ":   N - Next   Esc - Abort";

// Text output at the text cursor: characters in attribute 7, a backspace
// moves the cursor one cell left and writes nothing.
void Echo(std::string_view text) {
  for (const char c : text) {
    const pc::CursorPlace at = pc::ReadCursorPosition();
    if (c == '\b') {
      if (at.col > 0) pc::SetCursorPosition(at.row, static_cast<uint8_t>(at.col - 1));
    } else {
      screen::PutText(at.col + 1, at.row + 1, kEchoAttribute, std::string_view(&c, 1));
    }
  }
}

void EraseEchoed(size_t count) {
  for (size_t k = 0; k < count; ++k) Echo("\b \b");
}

// Whether the upper-cased text stands at cell i, all of it within the cells
// 0..last.
bool MatchesAt(std::string_view text, const uint8_t* buffer, int32_t i, int32_t last) {
  if (i + static_cast<int32_t>(text.size()) - 1 > last) return false;
  for (size_t j = 0; j < text.size(); ++j) {
    if (pc::UpperCase(buffer[2 * (i + static_cast<int32_t>(j))]) != static_cast<uint8_t>(text[j]))
      return false;
  }
  return true;
}

// The label of the day whose text holds cell i: the last entry whose Start
// is at or before the cell's byte offset.
std::string_view DayLabel(const content::DayEntry* days, int32_t i) {
  int k = 0;
  while (k + 1 < content::kDayEntries && 2 * i >= days[k + 1].Start) ++k;
  const uint8_t length = std::min<uint8_t>(days[k].Label[0], sizeof days[k].Label - 1);
  return {reinterpret_cast<const char*>(days[k].Label + 1), length};
}

// The hit's screen: the article around cell i with the n matched cells
// highlighted, the rule row and the day on the bottom row; built while the
// palette is black.
void ShowHit(const uint8_t* buffer, uint16_t size, int32_t i, size_t n, const content::DayEntry* days) {
  // Bright white on the colour the text had.
  std::vector<uint8_t> marked(buffer + 2 * i, buffer + 2 * (i + static_cast<int32_t>(n)));
  for (size_t j = 1; j < marked.size(); j += 2)
    marked[j] = static_cast<uint8_t>(((marked[j] & 7) << 4) | 0x0F);

  screen::BlackPalette();
  ShowView(0, 0);

  const int32_t first = i <= kHitRow * kLineCells ? 0 : (i / kLineCells) * kLineCells - kHitRow * kLineCells;
  uint8_t* cells = screen::VideoMemory();
  const int32_t article_bytes = kArticleRows * kLineBytes;
  const int32_t copied = std::clamp<int32_t>(size - 2 * first, 0, article_bytes);
  std::memcpy(cells, buffer + 2 * first, static_cast<size_t>(copied));
  std::memset(cells + copied, 0, static_cast<size_t>(article_bytes - copied));
  screen::FillCells(cells + article_bytes, kLineCells, kRuleCell);
  std::memset(cells + article_bytes + kLineBytes, 0, kLineBytes);
  const int32_t at = 2 * (i - first);
  std::memcpy(cells + at, marked.data(),
              std::min<size_t>(marked.size(), static_cast<size_t>(kScreenBytes - at)));

  std::string bottom(DayLabel(days, i));
  bottom += kHitChoices;
  screen::PutText(23, 25, kBrightAttribute, bottom);
  screen::WritePalette();
}

// Waits at a hit for N or Esc; other keys, extended ones with their scan
// codes, are ignored.
uint8_t WaitAtHit() {
  for (;;) {
    const uint8_t key = pc::UpperCase(pc::GetKey());
    if (key == 0) {
      pc::GetKey();
    } else if (key == 'N' || key == 27) {
      return key;
    }
  }
}

}  // namespace

std::string ReadLine(uint8_t max_length) {
  std::string text;
  for (;;) {
    const uint8_t key = pc::UpperCase(pc::GetKey());
    if (key == 0) {
      pc::GetKey();
    } else if (key == 8) {
      if (!text.empty()) {
        text.pop_back();
        EraseEchoed(1);
      }
    } else if (key == 13) {
      return text;
    } else if (key == 27) {
      if (text.empty()) return text;
      EraseEchoed(text.size());
      text.clear();
    } else if (key >= 32 && text.size() < max_length) {
      text.push_back(static_cast<char>(key));
      Echo(std::string_view(&text.back(), 1));
    }
  }
}

std::string AskSearchText(int row) {
  uint8_t* line = screen::VideoMemory() + row * kLineBytes;
  screen::FillCells(line, kLineCells, kRuleCell);
  screen::FillCells(line + kLineBytes, kLineCells, kBlankCell);
  screen::PutText(1, row + 2, kBrightAttribute, "Search: ");
  screen::FillCells(line + 2 * kLineBytes, kLineCells, kRuleCell);
  screen::CursorOn();
  std::string text = ReadLine(kSearchMaxLength);
  screen::CursorOff();
  return text;
}

uint8_t SearchArticle(std::string_view text, const uint8_t* buffer, uint16_t size,
                      const content::DayEntry* days) {
  screen::CursorOff();
  if (text.empty()) return kNoHit;
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(pc::UpperCase(static_cast<uint8_t>(c)));

  uint8_t result = kNoHit;
  const int32_t last = size / 2 - 1;
  for (int32_t i = 0; i <= last;) {
    if (!MatchesAt(upper, buffer, i, last)) {
      ++i;
      continue;
    }
    ShowHit(buffer, size, i, upper.size(), days);
    result = kPastLastHit;
    if (WaitAtHit() == 27) return kSearchAborted;
    i = (i / kLineCells + 1) * kLineCells;  // at most one hit per line
  }
  return result;
}

void SearchView() {
  const std::string text = AskSearchText(state.ViewCell / kLineCells - state.WindowTop + kPromptRow);
  // Only an article held whole is in the buffer.
  const auto size = static_cast<uint16_t>(std::min(state.Size, kHeldWholeBytes));
  if (!text.empty() && SearchArticle(text, state.Buffer, size, state.Days) != kNoHit) {
    screen::BlackPalette();
    ShowView(state.RowScan, state.ViewCell);
    Redraw();
    screen::WritePalette();
  } else {
    Redraw();
  }
  state.KeyChar = 0;
  state.KeyScan = 0;
}

}  // namespace viewer
