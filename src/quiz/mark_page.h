// A tall page of mark cells in text memory, scrolled smoothly by the scroll
// origin, with a cursor that moves from mark cell to mark cell: the quiz and
// the ballot are both such a page.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/text_screen.h"

namespace quiz {

constexpr int kPageAreaRows = 200;
constexpr int kPageAreaBytes = kPageAreaRows * screen::TextScreen::kRowBytes;  // 32,000

constexpr uint8_t kCheckMark = 251;         // √
constexpr uint8_t kMarkAttribute = 0x0F;    // mark cells and the cursor cell
constexpr uint8_t kBorderAttribute = 0x07;  // box borders and rule lines
constexpr uint8_t kPromptAttribute = 0x0C;  // prompt and result texts

// Blanking intervals before each scan-line step of a scroll.
constexpr uint16_t kAnswerPacing = 128;
constexpr uint16_t kReviewPacing = 64;

// Save areas at the bottom of the 200-row area, below every window shown.
constexpr int kScreenSaveOffset = 28000;  // rows 175..199: the 25 visible rows
constexpr int kBoxSaveOffset = 31200;     // rows 195..199: 5 rows under a box
constexpr int kPromptSaveOffset = 31520;  // rows 197..199: 3 rows under a prompt

// The page's description: where the cursor positions are (1-based column and
// page row; position 0 is the start position) and how they group.
struct MarkPage {
  const uint8_t* Page;
  int PageRows;
  const uint8_t* MarkColumn;  // positions 0..Marks
  const uint8_t* MarkRow;
  int Marks;
  // The first and last position of the group holding `position` (1..Marks).
  int (*GroupFirst)(int position);
  int (*GroupLast)(int position);
  // F10 asks whether the reader is done (the quiz), or is ignored (the ballot).
  bool F10MeansDone;
};

// Run state of one visit.
struct PageState {
  int16_t TopRow = 0;    // page row (from 0) at the top of the screen
  int16_t Position = 0;  // 0..Marks
  int16_t Step = 0;      // -1, 0 or +1
  bool DoneRequested = false;
};
inline PageState page;

// Black palette, the page copied into the cleared 200-row area with its mark
// cells bright, the cursor parked, then the synchronous fade-in. The text
// output writes straight into every row of text memory, so it needs no wider
// window for the 200 rows.
void OpenPage(const MarkPage& form);

// Answers on the page until `stop` says to leave. `stop` runs whenever a key
// or the end of the page stops the cursor (Step 0); it returns true to go on.
void RunPage(const MarkPage& form, bool (*stop)());

// The cell of cursor position 1..Marks in text memory.
uint8_t* MarkCell(const MarkPage& form, int position);

// Cursor at a 1-based column and page row; parked at column 80, row 200.
void PlaceCursor(int column, int row);
void ParkCursor();

// Scrolling by the scroll origin, one scan line per step.
void ScrollUpOneRow(uint16_t pacing);
void ScrollDownOneRow(uint16_t pacing);
// Keeps page row y (from 1) between screen rows 10 and 16, by three rows.
void ScrollIntoView(int y);
// Brings page row y (from 1) to screen row 13, unless the top comes first.
void CentreRow(int y);

// Cells of screen row `row` (1-based) of the current window.
uint8_t* ScreenRow(int row);
// Screen rows first..first + count - 1 to and from the save area at `offset`.
void SaveScreenRows(int first, int count, int offset);
void RestoreScreenRows(int first, int count, int offset);
// A full row of ─ in the border attribute.
void RuleLine(int row);
// A single-line box in the border attribute from `column` of screen row
// `row`: `inside` cells wide between its sides, with `lines` inner rows of
// spaces.
void DrawBox(int column, int row, int inside, int lines);
// Text at a 1-based column of a screen row.
void PutScreenText(int column, int row, uint8_t attribute, std::string_view text);

// Reads keys, upper-cased, until one of `answers`; extended keys are read
// whole and ignored.
uint8_t ReadAnswer(std::string_view answers);
// Waits for a key, then discards every key waiting.
void WaitForKey();

}  // namespace quiz
