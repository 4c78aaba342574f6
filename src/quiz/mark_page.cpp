// The tall page of mark cells: entry, the cursor's moves and ticks, smooth
// scrolling by the scroll origin, and the boxes and prompts drawn over it.
#include "quiz/mark_page.h"

#include <cstring>
#include <string>

#include "pc/runtime.h"
#include "pc/scan_codes.h"
#include "pc/video.h"
#include "screen/screen.h"

namespace quiz {
namespace {

using screen::TextScreen;

// Goes by the form's column and page row, not the screen row, so a cell's address does not change
// as the page scrolls.
uint8_t* Cell(int column, int row) { return screen::VideoMemory() + TextScreen::CellOffset(column, row); }

// One scan-line step of a scroll: the pacing, then the scroll origin.
void ScrollStep(uint16_t pacing, int row, uint8_t row_scan) {
  // Each step waits pacing + 1 blanking intervals, then moves the origin to `row` × 80 cells at
  // `row_scan`.
  screen::WaitScanlines(pacing);
  screen::WaitScanlines(1);
  screen::SetScrollOrigin(static_cast<uint16_t>(row * 80), row_scan);
}

// Ticks the mark cell under the cursor: the other choices of its group lose
// their ticks, and the cursor goes on from the group's last position.
void Tick(const MarkPage& form, uint8_t* cell) {
  cell[0] = kCheckMark;
  const int p = page.Position;
  for (int other = form.GroupFirst(p); other <= form.GroupLast(p); ++other) {
    if (other != p) MarkCell(form, other)[0] = 0;
  }
  // Moving to the group's last position makes the Step of 1 leave the group. With a group of 4..6,
  // ticking 5 clears 4 and 6, and the cursor goes on to 7.
  page.Position = static_cast<int16_t>(form.GroupLast(p));
  page.Step = 1;
}

// Reads keys until one moves the cursor, ticks, or stops (Step 0).
void ReadMove(const MarkPage& form) {
  // Position 0 has no cell, so keys there only move the cursor or stop it. The cell is fetched
  // once per call.
  uint8_t* const cell = page.Position > 0 ? MarkCell(form, page.Position) : nullptr;
  for (;;) {
    if (cell != nullptr) cell[1] = kMarkAttribute;
    const uint8_t key = pc::GetKey();
    if (key == 0) {
      // An extended key comes as 0 and then its scan code. Scan codes other than Up, Down and an
      // accepted F10 are read and ignored.
      const uint8_t scan = pc::GetKey();
      if (scan == pc::kScanUp || scan == pc::kScanDown) {
        page.Step = scan == pc::kScanUp ? -1 : 1;
        return;
      }
      if (scan == pc::kScanF10 && form.F10MeansDone) {
        page.DoneRequested = true;
        page.Step = 0;
        return;
      }
    } else if (key == 13 || key == 32) {
      page.Step = 1;
      if (cell != nullptr) Tick(form, cell);
      return;
    } else if (key == 27) {
      page.Step = 0;
      return;
    }
  }
}

void ShowPosition(const MarkPage& form) {
  PlaceCursor(form.MarkColumn[page.Position], form.MarkRow[page.Position]);
  ScrollIntoView(form.MarkRow[page.Position]);
}

}  // namespace

uint8_t* MarkCell(const MarkPage& form, int position) {
  return Cell(form.MarkColumn[position], form.MarkRow[position]);
}

void OpenPage(const MarkPage& form) {
  // The palette goes black before text memory is touched, so the copy is never seen.
  // CurrentPalette is then set to TextPalette as the fade's target.
  screen::state.CurrentPalette.fill(0);
  screen::WritePalette();
  screen::state.CurrentPalette = screen::TextPalette;

  uint8_t* const video = screen::VideoMemory();
  std::memset(video, 0, kPageAreaBytes);
  std::memcpy(video, form.Page, static_cast<size_t>(form.PageRows) * TextScreen::kRowBytes);
  // Clears both bytes of the top-left cell, character and attribute.
  video[0] = video[1] = 0;
  for (int p = 1; p <= form.Marks; ++p) MarkCell(form, p)[1] = kMarkAttribute;
  ParkCursor();
  screen::FadeInPalette();
  // Reset after the fade, so every visit starts at the top with position 0.
  page = {};
}

void RunPage(const MarkPage& form, bool (*stop)()) {
  for (;;) {
    ShowPosition(form);
    ReadMove(form);
    page.Position = static_cast<int16_t>(page.Position + page.Step);
    if (page.Position < 0) page.Position = 0;
    // Stepping past the last mark holds the cursor there and stops it as if done was asked. With
    // Marks 30, a Down at 30 makes 31, which goes back to 30 and calls `stop`.
    if (page.Position > form.Marks) {
      page.Position = static_cast<int16_t>(form.Marks);
      ShowPosition(form);
      page.Step = 0;
      page.DoneRequested = true;
    }
    if (page.Step != 0) {
      ParkCursor();
      continue;
    }
    // `stop` returning true clears the request and answering goes on.
    if (!stop()) return;
    page.DoneRequested = false;
  }
}

void PlaceCursor(int column, int row) {
  // From 1-based to the BIOS's 0-based places: ParkCursor's (80, 200) becomes row 199, column 79.
  pc::SetCursorPosition(static_cast<uint8_t>(row - 1), static_cast<uint8_t>(column - 1));
}

void ParkCursor() { PlaceCursor(80, kPageAreaRows); }

void ScrollUpOneRow(uint16_t pacing) {
  --page.TopRow;
  for (int row_scan = 15; row_scan >= 0; --row_scan) {
    ScrollStep(pacing, page.TopRow, static_cast<uint8_t>(row_scan));
  }
}

void ScrollDownOneRow(uint16_t pacing) {
  for (int k = 1; k <= 16; ++k) ScrollStep(pacing, page.TopRow + k / 16, static_cast<uint8_t>(k % 16));
  ++page.TopRow;
}

void ScrollIntoView(int y) {
  for (bool moved = true; moved;) {
    moved = false;
    // Moves three rows at a time until y fits, and never above the top. From TopRow 0 with y = 20,
    // it scrolls to TopRow 3 and then to 6.
    if (y < page.TopRow + 10 && page.TopRow > 0) {
      for (int i = 0; i < 3; ++i) ScrollUpOneRow(kAnswerPacing);
      moved = true;
    }
    if (y > page.TopRow + 16) {
      for (int i = 0; i < 3; ++i) ScrollDownOneRow(kAnswerPacing);
      moved = true;
    }
  }
}

void CentreRow(int y) {
  for (bool moved = true; moved;) {
    moved = false;
    // One row at a time, at the slower review pacing, until y is exactly 13 rows below the top or
    // the top is reached.
    if (y < page.TopRow + 13 && page.TopRow > 0) {
      ScrollUpOneRow(kReviewPacing);
      moved = true;
    }
    if (y > page.TopRow + 13) {
      ScrollDownOneRow(kReviewPacing);
      moved = true;
    }
  }
}

uint8_t* ScreenRow(int row) {
  // Screen row 1 is page row TopRow, so the address moves with the scroll.
  return screen::VideoMemory() + (page.TopRow + row - 1) * TextScreen::kRowBytes;
}

void SaveScreenRows(int first, int count, int offset) {
  std::memcpy(screen::VideoMemory() + offset, ScreenRow(first),
              static_cast<size_t>(count) * TextScreen::kRowBytes);
}

void RestoreScreenRows(int first, int count, int offset) {
  std::memcpy(ScreenRow(first), screen::VideoMemory() + offset,
              static_cast<size_t>(count) * TextScreen::kRowBytes);
}

// The low byte holds the character and the high byte the attribute.
void RuleLine(int row) { screen::FillCells(ScreenRow(row), 80, kBorderAttribute << 8 | 0xC4); }

void DrawBox(int column, int row, int inside, int lines) {
  // The box is inside + 2 cells wide and lines + 2 rows tall, corners included.
  const std::string edge(static_cast<size_t>(inside), '\xC4');
  const std::string side = "\xB3" + std::string(static_cast<size_t>(inside), ' ') + "\xB3";
  PutScreenText(column, row, kBorderAttribute, "\xDA" + edge + "\xBF");
  for (int i = 1; i <= lines; ++i) PutScreenText(column, row + i, kBorderAttribute, side);
  PutScreenText(column, row + lines + 1, kBorderAttribute, "\xC0" + edge + "\xD9");
}

void PutScreenText(int column, int row, uint8_t attribute, std::string_view text) {
  screen::PutText(column, page.TopRow + row, attribute, text);
}

uint8_t ReadAnswer(std::string_view answers) {
  for (;;) {
    const uint8_t key = pc::UpperCase(pc::GetKey());
    if (key == 0) {
      // The scan code is read and thrown away, so it cannot be taken for an answer.
      pc::GetKey();
    } else if (answers.find(static_cast<char>(key)) != std::string_view::npos) {
      return key;
    }
  }
}

void WaitForKey() {
  // KeyWaiting checks for Ctrl-Break on each poll, so a pending break with break checking on ends
  // the program here.
  while (!pc::KeyWaiting()) {}
  pc::DiscardKeys();
}

}  // namespace quiz
