// Which item a key or a click chooses on a menu.
#include <gtest/gtest.h>

#include <string>

#include "pc/scan_codes.h"
#include "screen/screen.h"
#include "shell/main_menu.h"
#include "support/sim_pc.h"

namespace shell {
namespace {

content::MenuRecord Menu(uint8_t left, uint8_t right, uint8_t right_x, uint8_t right_width) {
  content::MenuRecord record{};
  record.LeftCount = left;
  record.RightCount = right;
  record.FirstItemRow = 13;
  record.LeftX = 11;
  record.LeftWidth = 28;
  record.RightX = right_x;
  record.RightWidth = right_width;
  return record;
}

const content::MenuRecord kTop = Menu(7, 7, 49, 28);        // two columns of 7
const content::MenuRecord kSingle = Menu(8, 0, 42, 36);     // one column of 8
const content::MenuRecord kUneven = Menu(5, 2, 49, 28);     // 5 left, 2 right
const content::MenuRecord kFull = Menu(16, 16, 49, 28);     // as many as the tables hold
const content::MenuRecord kTooMany = Menu(12, 21, 49, 28);  // one more: refused

constexpr uint8_t kClick = 0xFF;  // marks a left click at (x, y) in driver units

struct Case {
  const char* name;
  const content::MenuRecord* menu;
  uint16_t from;
  uint8_t key;    // character, 0 for an extended key, kClick for a click
  uint16_t scan;  // scan code, or the click's x
  uint16_t y;     // the click's y
  uint16_t expect;
};

// Driver units of the cell at 1-based (col, row).
constexpr uint16_t X(int col) { return static_cast<uint16_t>((col - 1) * 8 + 3); }
constexpr uint16_t Y(int row) { return static_cast<uint16_t>((row - 1) * 8 + 5); }

const Case kCases[] = {
    // The worked examples on the top menu.
    {"right 3", &kTop, 3, 0, pc::kScanRight, 0, 10},
    {"right 10", &kTop, 10, 0, pc::kScanRight, 0, 4},
    {"right 14", &kTop, 14, 0, pc::kScanRight, 0, 1},
    {"left 4", &kTop, 4, 0, pc::kScanLeft, 0, 10},
    {"left 1", &kTop, 1, 0, pc::kScanLeft, 0, 14},
    {"left 10", &kTop, 10, 0, pc::kScanLeft, 0, 3},
    {"pgup 12", &kTop, 12, 0, pc::kScanPgUp, 0, 8},
    {"pgup 8", &kTop, 8, 0, pc::kScanPgUp, 0, 1},
    {"pgdn 3", &kTop, 3, 0, pc::kScanPgDn, 0, 7},
    {"pgdn 7", &kTop, 7, 0, pc::kScanPgDn, 0, 14},
    // Up and Down run through both columns as one list.
    {"down 7", &kTop, 7, 0, pc::kScanDown, 0, 8},
    {"up 8", &kTop, 8, 0, pc::kScanUp, 0, 7},
    {"down 14", &kTop, 14, 0, pc::kScanDown, 0, 1},
    {"up 1", &kTop, 1, 0, pc::kScanUp, 0, 14},
    {"home", &kTop, 9, 0, pc::kScanHome, 0, 1},
    {"end", &kTop, 2, 0, pc::kScanEnd, 0, 14},
    // Uneven columns: rows without a right neighbour.
    {"uneven right 4", &kUneven, 4, 0, pc::kScanRight, 0, 1},
    {"uneven left 4", &kUneven, 4, 0, pc::kScanLeft, 0, 7},
    {"uneven left 2", &kUneven, 2, 0, pc::kScanLeft, 0, 6},
    {"uneven right 7", &kUneven, 7, 0, pc::kScanRight, 0, 3},
    {"uneven pgup 7", &kUneven, 7, 0, pc::kScanPgUp, 0, 6},
    // A record's tables hold 32 items; a menu that counts more has none.
    {"full end", &kFull, 1, 0, pc::kScanEnd, 0, 32},
    {"full up 1", &kFull, 1, 0, pc::kScanUp, 0, 32},
    {"too many end", &kTooMany, 1, 0, pc::kScanEnd, 0, 1},
    {"too many up 1", &kTooMany, 1, 0, pc::kScanUp, 0, 1},
    {"too many right", &kTooMany, 1, 0, pc::kScanRight, 0, 1},
    {"too many letter", &kTooMany, 1, 'W', 0, 0, 1},
    {"too many click", &kTooMany, 1, kClick, X(50), Y(33), 0},
    // A single column.
    {"single pgup", &kSingle, 6, 0, pc::kScanPgUp, 0, 1},
    {"single pgdn", &kSingle, 2, 0, pc::kScanPgDn, 0, 8},
    {"single pgdn at end", &kSingle, 8, 0, pc::kScanPgDn, 0, 8},
    {"single left", &kSingle, 3, 0, pc::kScanLeft, 0, 3},
    {"single right", &kSingle, 3, 0, pc::kScanRight, 0, 3},
    {"single down 8", &kSingle, 8, 0, pc::kScanDown, 0, 1},
    // Digits and letters, only up to N.
    {"digit 9", &kTop, 1, '9', 0, 0, 9},
    {"letter A", &kTop, 1, 'A', 0, 0, 10},
    {"letter E", &kTop, 1, 'E', 0, 0, 14},
    {"letter F beyond", &kTop, 2, 'F', 0, 0, 2},
    {"digit 9 beyond", &kSingle, 2, '9', 0, 0, 2},
    {"digit 0", &kTop, 5, '0', 0, 0, 5},
    {"letter X", &kTop, 5, 'X', 0, 0, 5},
    {"letter Z", &kTop, 5, 'Z', 0, 0, 5},
    {"enter", &kTop, 5, 13, 0, 0, 5},
    {"esc", &kTop, 5, 27, 0, 0, 5},
    {"unknown scan", &kTop, 5, 0, 0x3B, 0, 5},
    // Clicks: column x/8+1, row y/8+1.
    {"click left item", &kTop, 1, kClick, X(11), Y(15), 3},
    {"click last left cell", &kTop, 1, kClick, X(38), Y(19), 7},
    {"click right item", &kTop, 1, kClick, X(76), Y(13), 8},
    {"click between columns", &kTop, 4, kClick, X(40), Y(15), 0},
    {"click below the items", &kTop, 4, kClick, X(20), Y(20), 0},
    {"click above the items", &kTop, 4, kClick, X(20), Y(12), 0},
    {"click under a short right column", &kUneven, 1, kClick, X(50), Y(15), 0},
    {"click on the single column's second bar", &kSingle, 1, kClick, X(50), Y(14), 0},
};

TEST(MenuChoice, KeysAndClicks) {
  for (const Case& c : kCases) {
    const uint16_t got = c.key == kClick ? ItemAtPress(*c.menu, c.scan, c.y)
                                         : ItemForKey(*c.menu, c.from, c.key, static_cast<uint8_t>(c.scan));
    EXPECT_EQ(got, c.expect) << c.name;
  }
}

TEST(MenuBar, PaintsUpToColumn80AndNeverPastIt) {
  const struct {
    int x, count;
    int first, last;  // columns painted, 0 for none
  } cases[] = {
      {41, 40, 41, 80}, {80, 1, 80, 80}, {1, 80, 1, 80},  // ending in column 80
      {42, 40, 0, 0},   {81, 1, 0, 0},                    // one cell past it
  };
  for (const auto& c : cases) {
    for (const bool upper : {true, false}) {
      test::SimPc pc;
      uint8_t* row = screen::VideoMemory() + 4 * 160;  // row 5, and row 6 after it
      for (int i = 0; i < 160; ++i) {
        row[2 * i] = 'a';
        row[2 * i + 1] = 0;
      }
      (upper ? PaintBarUpper : PaintBar)(c.x, 5, c.count, kBarAttribute);
      for (int col = 1; col <= 81; ++col) {
        const bool painted = c.first != 0 && col >= c.first && col <= c.last;
        EXPECT_EQ(row[2 * col - 1], painted ? kBarAttribute : 0)
            << c.x << "+" << c.count << " column " << col;
        EXPECT_EQ(row[2 * col - 2], painted && upper ? 'A' : 'a')
            << c.x << "+" << c.count << " column " << col;
      }
    }
  }
}

}  // namespace
}  // namespace shell
