// The article viewer: a 200-row window of article lines in text memory,
// scrolled pixel line by pixel line with the adapter's scroll origin.
#pragma once

#include <cstdint>
#include <string_view>

#include "content/content_tables.h"
#include "screen/text_screen.h"

namespace viewer {

constexpr int kLineCells = screen::TextScreen::kColumns;  // an article line is a screen row
constexpr int kLineBytes = screen::TextScreen::kRowBytes;
constexpr int kHalfLines = 100;  // one window half
constexpr int kHalfBytes = kHalfLines * kLineBytes;
constexpr int kWindowRows = 2 * kHalfLines;
constexpr int32_t kHeldWholeBytes = 64000;
constexpr int kScreenLines = screen::TextScreen::kRows;

constexpr std::string_view kStatusWithSearch =
    "  Press F1 for options          Press \"S\" to search         Press F10 to print";
constexpr std::string_view kStatusPlain =
    "  Press F1 for options                                      Press F10 to print";
static_assert(kStatusWithSearch.size() == 78 && kStatusPlain.size() == 78);

struct State {
  int32_t WindowTop = 0;   // article line held in window row 0
  int32_t ViewCell = 0;    // 80 x the article line at the top of the screen
  uint8_t RowScan = 0;     // pixel line of that article line at the top
  int32_t BottomCell = 0;  // last ViewCell the view scrolls down to
  uint8_t KeyChar = 0;     // last input seen by ShowView
  uint8_t KeyScan = 0;
  // The article shown.
  uint8_t* Buffer = nullptr;
  int32_t Size = 0;
  int32_t Lines = 0;
  const content::DayEntry* Days = nullptr;  // 8 entries, or none
};
inline State state;

// Shows size bytes of article cells from buffer; days enables searching.
// Returns with the palette faded out and the scroll origin at the top.
void ViewArticle(uint8_t* buffer, int32_t size, const content::DayEntry* days);

// The viewer's entry: status line, first drawing, fade-in, input cleared.
void StartView(uint8_t* buffer, int32_t size, const content::DayEntry* days);

// Makes the window hold the view, sets the scroll origin, polls input once.
void ShowView(uint8_t row_scan, int32_t view_cell);

// Fills window half 0 or 1 with the 100 article lines from byte offset
// line_offset_bytes (a multiple of kLineBytes).
void FillWindowHalf(int32_t line_offset_bytes, int half);

// Rewrites window rows 0..124 with the lines from WindowTop on.
void Redraw();

// One pixel line up or down, within the article.
void PixelUp();
void PixelDown();

// One pass of the viewer's loop; false once the reader has left.
bool MainPass();

}  // namespace viewer
