// The main menu loop: drawing a menu, moving the bar, handing items over.
#include "shell/main_menu.h"

#include <algorithm>
#include <cstring>

#include "content/content_store.h"
#include "machine/system.h"
#include "pc/runtime.h"
#include "pc/scan_codes.h"
#include "screen/mouse.h"
#include "screen/screen.h"
#include "screen/text_screen.h"
#include "shell/item_actions.h"

namespace shell {

namespace {

using screen::TextScreen;

// The 1-based screen row of item k.
int ItemRow(const content::MenuRecord& record, uint16_t k) {
  // Both columns start at FirstItemRow: with FirstItemRow 5 and LeftCount 6, item 3 is on row 7
  // and item 8 on row 6.
  if (k <= record.LeftCount) return record.FirstItemRow + k - 1;
  return record.FirstItemRow + k - record.LeftCount - 1;
}

// The cell offset in VideoMemory of (x, row), or -1 when the run of count
// cells would leave the ordinary 25-row screen.
int BarOffset(int x, int row, int count) {
  // A bar at column 75 of 10 cells would need column 84, so nothing is painted.
  if (x < 1 || row < 1 || row > TextScreen::kRows || count < 0 || x - 1 + count > TextScreen::kColumns)
    return -1;
  return TextScreen::CellOffset(x, row);
}

void PaintItemBar(const content::MenuRecord& record, uint16_t k) {
  // With two columns the bar covers only the item's own column; with one column, the right span on
  // the same row is also recoloured, but not upper-cased.
  if (record.RightCount > 0) {
    if (k <= record.LeftCount) {
      PaintBarUpper(record.LeftX, ItemRow(record, k), record.LeftWidth, kBarAttribute);
    } else {
      PaintBarUpper(record.RightX, ItemRow(record, k), record.RightWidth, kBarAttribute);
    }
  } else {
    const int row = ItemRow(record, k);
    PaintBarUpper(record.LeftX, row, record.LeftWidth, kBarAttribute);
    PaintBar(record.RightX, row, record.RightWidth, kBarAttribute);
  }
}

// Takes the bar off item k by copying its screen row back from ScreenBuffer.
void RestoreItemRow(const content::MenuRecord& record, uint16_t k) {
  const int row = ItemRow(record, k);
  if (row < 1 || row > TextScreen::kRows) return;
  const int offset = TextScreen::CellOffset(1, row);
  // ScreenBuffer holds the menu screen at the same offsets as VideoMemory, as DrawMenu copied it,
  // so the whole 160-byte row returns to its unmarked form.
  std::memcpy(screen::VideoMemory() + offset, machine::state.ScreenBuffer + offset, TextScreen::kRowBytes);
}

void DrawMenu(const content::MenuRecord& record) {
  screen::MouseClear();
  // A fresh screen is blacked out before the copy, so the new menu appears only through the
  // fade-in started below.
  if (content::menu.FreshScreen == 1) {
    screen::BlackPalette();
    screen::FillCells(screen::VideoMemory(), TextScreen::kCells, 0);
  }
  const int32_t block_size = record.BlockSize[0];  // the record is packed
  const uint16_t size = static_cast<uint16_t>(std::clamp<int32_t>(block_size, 0, TextScreen::kBytes));
  content::ReadBlock(record.BlockOffset[0], size, machine::state.ScreenBuffer);
  std::memcpy(screen::VideoMemory(), machine::state.ScreenBuffer, size);
  if (content::menu.FreshScreen == 1) {
    screen::state.CurrentPalette = screen::TextPalette;
    screen::state.FadeStep = 2;
    content::menu.ShownLevel = 2;
  } else {
    // A draw with FreshScreen other than 1 keeps the palette and skips the fade, and the next draw
    // is fresh again.
    content::menu.FreshScreen = 1;
  }
}

void WaitForInput() {
  while (!screen::MenuInputWaiting()) {
    screen::ShowPointerIfMoved();
    // ShownLevel follows the timer's FadeLevel until it reaches 64, after which the loop stops
    // touching the palette.
    if (content::menu.ShownLevel < 64) {
      content::menu.ShownLevel = screen::state.FadeLevel;
      screen::ShowPaletteAt(content::menu.ShownLevel);
    }
  }
}

// A button let go again before it was seen leaves no input, not the last
// key once more.
void ReadInput() {
  content::menu.MenuKey = 0;
  content::menu.MenuScan = 0;
  if (pc::KeyWaiting()) {
    content::menu.MenuKey = pc::UpperCase(pc::GetKey());
    content::menu.MenuScan = content::menu.MenuKey == 0 ? pc::GetKey() : 0;
    return;
  }
  screen::TakeMenuClicks(MenuHitTest, content::menu.MenuKey, content::menu.MenuScan);
}

}  // namespace

uint16_t ItemForKey(const content::MenuRecord& record, uint16_t n, uint8_t key, uint8_t scan) {
  const int l = record.LeftCount;
  const int r = record.RightCount;
  const int count = content::ItemCount(record);
  if (count == 0) return n;
  // Digits pick items 1 to 9 and the letters A to W pick items 10 to 32; a number past the last
  // item, or any other non-zero key such as Enter or Esc, leaves the bar where it is.
  if (key >= '1' && key <= '9') return key - '0' <= count ? static_cast<uint16_t>(key - '0') : n;
  if (key >= 'A' && key <= 'W') return key - 'A' + 10 <= count ? static_cast<uint16_t>(key - 'A' + 10) : n;
  if (key != 0) return n;
  switch (scan) {
    case pc::kScanHome: return 1;
    case pc::kScanEnd: return static_cast<uint16_t>(count);
    // Up and Down wrap: with 8 items, Up from 1 gives (1 + 8 - 2) % 8 + 1 = 8, and Down from 8
    // gives 1.
    case pc::kScanUp: return static_cast<uint16_t>((n + count - 2) % count + 1);
    case pc::kScanDown: return static_cast<uint16_t>(n % count + 1);
    // With 6 left items, PgUp from 9 goes to 7, the top of the right column, and from 7 it goes to
    // 1.
    case pc::kScanPgUp: return n > l + 1 ? static_cast<uint16_t>(l + 1) : 1;
    case pc::kScanPgDn: return n < l ? static_cast<uint16_t>(l) : static_cast<uint16_t>(count);
    case pc::kScanLeft:
      if (r == 0) return n;
      // With 6 left and 5 right items, Left from item 3 gives 8, the right item one row up; from 1
      // and from 6, which has no right item on its row, it gives the last item.
      if (n <= l) {
        if (n == 1) return static_cast<uint16_t>(count);
        return n <= r ? static_cast<uint16_t>(n + l - 1) : static_cast<uint16_t>(count);
      }
      return n <= 2 * l ? static_cast<uint16_t>(n - l) : static_cast<uint16_t>(l);
    case pc::kScanRight:
      if (r == 0) return n;
      // With the same counts, Right from left item 3 gives 9 on the same row, and from right item
      // 8 it gives 3, the left item one row down.
      if (n <= l) return n <= r ? static_cast<uint16_t>(n + l) : 1;
      return n < 2 * l ? static_cast<uint16_t>(n - l + 1) : 1;
    default: return n;
  }
}

uint16_t ItemAtPress(const content::MenuRecord& record, uint16_t x, uint16_t y) {
  if (content::ItemCount(record) == 0) return 0;
  // Pointer coordinates are taken as 8 per cell in both directions: a press at (100, 60) is column
  // 13, row 8.
  const int col = x / 8 + 1;
  const int row = y / 8 + 1;
  const int first = record.FirstItemRow;
  if (col >= record.LeftX && col < record.LeftX + record.LeftWidth && row >= first &&
      row < first + record.LeftCount) {
    return static_cast<uint16_t>(row - first + 1);
  }
  if (col >= record.RightX && col < record.RightX + record.RightWidth && row >= first &&
      row < first + record.RightCount) {
    return static_cast<uint16_t>(record.LeftCount + row - first + 1);
  }
  return 0;
}

void PaintBarUpper(int x, int row, int count, uint8_t attribute) {
  const int offset = BarOffset(x, row, count);
  if (offset < 0) return;
  uint8_t* cell = screen::VideoMemory() + offset;
  for (int i = 0; i < count; ++i, cell += 2) {
    cell[0] = pc::UpperCase(cell[0]);
    cell[1] = attribute;
  }
}

void PaintBar(int x, int row, int count, uint8_t attribute) {
  const int offset = BarOffset(x, row, count);
  if (offset < 0) return;
  uint8_t* cell = screen::VideoMemory() + offset;
  for (int i = 0; i < count; ++i, cell += 2) cell[1] = attribute;
}

void MenuHitTest() {
  content::menu.MenuKey = 0;
  content::menu.MenuScan = 0;
  const uint16_t item = ItemAtPress(content::MenuTable[content::menu.CurrentMenu], screen::mouse.LeftPressX,
                                    screen::mouse.LeftPressY);
  if (item != 0) {
    content::menu.NextItem = item;
    // The click counts as Enter on the hit item: ItemForKey keeps NextItem for key 13, so RunMenus
    // moves the bar there and acts on it.
    content::menu.MenuKey = 13;
  }
}

void RunMenus() {
  for (;;) {
    const content::MenuRecord& record = content::MenuTable[content::menu.CurrentMenu];
    DrawMenu(record);

    do {
      // Each pass starts from the current item, so ItemForKey moves relative to the bar.
      content::menu.NextItem = content::menu.CurrentItem;
      PaintItemBar(record, content::menu.CurrentItem);
      WaitForInput();
      screen::MouseHide();
      ReadInput();
      content::menu.NextItem =
          ItemForKey(record, content::menu.NextItem, content::menu.MenuKey, content::menu.MenuScan);
      if (content::menu.NextItem != content::menu.CurrentItem) {
        RestoreItemRow(record, content::menu.CurrentItem);
        content::menu.CurrentItem = content::menu.NextItem;
      }
    } while (content::menu.MenuKey != 13 && content::menu.MenuKey != 27);

    const uint8_t kind = record.ItemKind[content::menu.CurrentItem - 1];
    // Esc and chosen items fade the menu out, except a search item, which runs without the fade.
    if (content::menu.MenuKey == 27 || (content::menu.MenuKey == 13 && kind != content::kKindSearch)) {
      screen::FadeOutAndWait();
    }
    if (content::menu.MenuKey == 13) DoItemAction();

    if (content::menu.MenuKey == 27) {
      if (content::menu.CurrentMenu == 0) return;
      content::menu.MenuKey = 0;
      // Esc in a sub-menu returns to menu 0 with the bar on item number CurrentMenu; because a
      // sub-menu item sets CurrentMenu to its own number, this is the item that opened the
      // sub-menu when it was opened from menu 0.
      content::menu.CurrentItem = content::menu.NextItem = content::menu.CurrentMenu;
      content::menu.CurrentMenu = 0;
    }
  }
}

}  // namespace shell
