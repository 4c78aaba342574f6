// The article viewer's window, scrolling and input.
#include "viewer/viewer.h"

#include <algorithm>
#include <cstring>

#include "content/content_store.h"
#include "machine/system.h"
#include "music/music_menu.h"
#include "pc/runtime.h"
#include "pc/scan_codes.h"
#include "screen/mouse.h"
#include "screen/screen.h"
#include "viewer/print.h"
#include "viewer/search.h"

namespace viewer {

namespace {

// RowScan runs 0..15, so each text row is 16 pixel lines, and a held PgUp or PgDn moves at most
// one screen of pixel lines per pass.
constexpr int32_t kPageScanLines = kScreenLines * 16;  // one screen of pixel lines

// Articles up to 64000 bytes lie whole in Buffer; longer ones are reread piece by piece from the
// content file into the buffer's start.
bool HeldWhole() { return state.Size <= kHeldWholeBytes; }

void WriteStatusLine(uint8_t* line) {
  const std::string_view text = state.Days != nullptr ? kStatusWithSearch : kStatusPlain;
  for (size_t i = 0; i < text.size(); ++i) {
    line[2 * i] = static_cast<uint8_t>(text[i]);
    line[2 * i + 1] = 0x07;
  }
}

// Window rows from `row` on receive `count` article lines from first_line
// on; lines past the article's end are blank. A long article comes from
// the content file through the start of the buffer, at most a half at once.
void FillRows(int row, int32_t first_line, int count) {
  uint8_t* dest = screen::VideoMemory() + row * kLineBytes;
  // Example: with 130 lines, first_line 100 and count 100, 30 lines are copied and the other 70
  // rows are zeroed.
  const int32_t present = std::clamp<int32_t>(state.Lines - first_line, 0, count);
  const int32_t bytes = present * kLineBytes;
  if (bytes > 0) {
    const int32_t offset = first_line * kLineBytes;
    if (HeldWhole()) {
      std::memcpy(dest, state.Buffer + offset, static_cast<size_t>(bytes));
    } else {
      content::ReadItemPiece(offset, static_cast<uint16_t>(bytes), state.Buffer);
      if (offset == 0) WriteStatusLine(state.Buffer);
      std::memcpy(dest, state.Buffer, static_cast<size_t>(bytes));
    }
  }
  std::memset(dest + bytes, 0, static_cast<size_t>((count - present) * kLineBytes));
}

void SetOrigin(uint8_t row_scan, int32_t view_cell) {
  screen::WaitScanlines(32);
  screen::SetScrollOrigin(static_cast<uint16_t>(view_cell - state.WindowTop * kLineCells), row_scan);
}

// A waiting key wins over the buttons, and the rest of the keyboard buffer is dropped. A left
// press acts as Enter and a right press as F1. With no input, the last KeyChar and KeyScan stay as
// they were.
void PollInput() {
  auto& mouse = screen::mouse;
  if (pc::KeyWaiting()) {
    state.KeyChar = pc::UpperCase(pc::GetKey());
    state.KeyScan = state.KeyChar == 0 ? pc::GetKey() : 0;
    pc::DiscardKeys();
    return;
  }
  if (mouse.LeftButtonDown) {
    state.KeyChar = 13;
    state.KeyScan = 0;
    mouse.LeftButtonDown = 0;
  }
  if (mouse.RightButtonDown) {
    state.KeyChar = 0;
    state.KeyScan = pc::kScanF1;
    mouse.RightButtonDown = 0;
  }
}

int32_t PixelsAbove() { return state.ViewCell / 5 + state.RowScan; }
int32_t PixelsBelow() { return (state.BottomCell - state.ViewCell) / 5 - state.RowScan; }

// The music menu over the view: dark while it draws, then the view again.
void OpenMusicMenu() {
  // The origin goes to 0 so that the menu drawn at the top of text memory can be seen. Afterwards
  // the window is rebuilt and the keys are cleared, so F1 is not acted on again.
  screen::FadeOutAndWait(true);
  screen::WaitScanlines(32);
  screen::SetScrollOrigin(0, 0);
  music::MusicMenu();
  ShowView(state.RowScan, state.ViewCell);
  Redraw();
  screen::FadeInAndWait();
  state.KeyChar = 0;
  state.KeyScan = 0;
}

void Leave() {
  screen::FadeOutAndWait(true);
  state.WindowTop = 0;
  state.RowScan = 0;
  state.ViewCell = 0;
  ShowView(0, 0);
  screen::MouseCentre();
}

}  // namespace

void FillWindowHalf(int32_t line_offset_bytes, int half) {
  FillRows(half * kHalfLines, line_offset_bytes / kLineBytes, kHalfLines);
}

// Only rows 0..99 and one screen of rows after them are written, because ShowView keeps the top
// line within the first half's 100 lines.
void Redraw() {
  FillRows(0, state.WindowTop, kHalfLines);
  FillRows(kHalfLines, state.WindowTop + kHalfLines, kScreenLines);
}

// Keeps WindowTop a multiple of 100 with WindowTop <= line < WindowTop + 100. The lines still
// needed are first copied into the other half, then the origin moves, and after the retrace the
// remaining half is refilled.
void ShowView(uint8_t row_scan, int32_t view_cell) {
  const int32_t line = view_cell / kLineCells;
  while (line < state.WindowTop) {
    FillWindowHalf(state.WindowTop * kLineBytes, 1);
    state.WindowTop -= kHalfLines;
    SetOrigin(row_scan, view_cell);
    screen::WaitVerticalRetrace();
    FillWindowHalf(state.WindowTop * kLineBytes, 0);
  }
  while (state.WindowTop + kHalfLines <= line) {
    state.WindowTop += kHalfLines;
    FillWindowHalf(state.WindowTop * kLineBytes, 0);
    SetOrigin(row_scan, view_cell);
    screen::WaitVerticalRetrace();
    FillWindowHalf((state.WindowTop + kHalfLines) * kLineBytes, 1);
  }
  SetOrigin(row_scan, view_cell);
  PollInput();
}

void PixelUp() {
  if (state.RowScan > 0) {
    --state.RowScan;
  } else if (state.ViewCell > 0) {
    state.ViewCell -= kLineCells;
    state.RowScan = 15;
  }
}

// For an article shorter than a screen, BottomCell is negative, so the view never moves down.
void PixelDown() {
  if (state.ViewCell >= state.BottomCell) return;
  if (state.RowScan < 15) {
    ++state.RowScan;
  } else {
    state.ViewCell += kLineCells;
    state.RowScan = 0;
  }
}

// ShowView comes first because it polls input. The held-key flags then scroll one pixel line at a
// time, with Home and End going all the way. Mouse motion is capped at 16, falls by one each pass,
// and moves one pixel line per pass.
bool MainPass() {
  const machine::State& keys = machine::state;
  ShowView(state.RowScan, state.ViewCell);

  if (keys.HeldHome) {
    for (int32_t n = PixelsAbove(); n > 0; --n) {
      PixelUp();
      ShowView(state.RowScan, state.ViewCell);
    }
  }
  if (keys.HeldUp) {
    PixelUp();
    screen::WaitScanlines(64);
  }
  if (keys.HeldPgUp) {
    for (int32_t n = std::min(PixelsAbove(), kPageScanLines); n > 0; --n) {
      if (PixelsAbove() > 0) {
        PixelUp();
        ShowView(state.RowScan, state.ViewCell);
        screen::WaitScanlines(16);
      }
    }
  }
  if (keys.HeldEnd) {
    for (int32_t n = PixelsBelow(); n > 0; --n) {
      PixelDown();
      ShowView(state.RowScan, state.ViewCell);
    }
  }
  if (keys.HeldDown) {
    PixelDown();
    screen::WaitScanlines(64);
  }
  if (keys.HeldPgDn) {
    for (int32_t n = std::min(PixelsBelow(), kPageScanLines); n > 0; --n) {
      if (state.ViewCell < state.BottomCell) {
        PixelDown();
        ShowView(state.RowScan, state.ViewCell);
        screen::WaitScanlines(16);
      }
    }
  }

  auto& mouse = screen::mouse;
  if (mouse.MouseMotionY < 0) {
    if (mouse.MouseMotionY < -16) {
      mouse.MouseMotionY = -16;
    } else {
      ++mouse.MouseMotionY;
    }
    PixelUp();
    screen::WaitScanlines(16);
  }
  if (mouse.MouseMotionY > 0) {
    if (mouse.MouseMotionY > 16) {
      mouse.MouseMotionY = 16;
    } else {
      --mouse.MouseMotionY;
    }
    PixelDown();
    screen::WaitScanlines(16);
  }
  if (state.KeyChar == 'S' && state.Days != nullptr) SearchView();
  if (state.KeyScan == pc::kScanF1) OpenMusicMenu();
  if (state.KeyScan == pc::kScanF10) {
    PrintDialog();
    state.KeyChar = state.KeyScan = 0;
  }

  if (state.KeyChar == 13 || state.KeyChar == 27) {
    Leave();
    return false;
  }
  return true;
}

// The status line is written into the caller's buffer itself. BottomCell is set so that the
// article's last line ends on the screen's last row.
void StartView(uint8_t* buffer, int32_t size, const content::DayEntry* days) {
  state = {};
  state.Buffer = buffer;
  state.Size = size;
  state.Lines = size / kLineBytes;
  state.Days = days;

  if (state.Lines > 0) WriteStatusLine(buffer);
  Redraw();
  state.BottomCell = (state.Lines - kScreenLines) * kLineCells;
  screen::FadeInAndWait();
  screen::MouseClear();
}

void ViewArticle(uint8_t* buffer, int32_t size, const content::DayEntry* days) {
  StartView(buffer, size, days);
  while (MainPass()) {}
}

}  // namespace viewer
