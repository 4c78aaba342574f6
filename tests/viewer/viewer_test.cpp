// The article viewer: the window of two halves, pixel scrolling by held keys
// and mouse motion, streaming of long articles, leaving.
#include "viewer/viewer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/capture.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/runtime.h"
#include "pc/scan_codes.h"
#include "pc/video.h"
#include "screen/mouse.h"
#include "support/shell_fixture.h"

namespace {

using test::kSecond;
using viewer::state;

int32_t PixelOffset() { return state.ViewCell / 5 + state.RowScan; }

// Window row `row` holds article line `line` (zero cells past the end; the
// status line instead of line 0's first 78 cells).
void ExpectRowHoldsLine(int row, int line, int lines, bool days, const std::string& where) {
  const uint8_t* cells = screen::VideoMemory() + row * 160;
  std::vector<uint8_t> expect(160, 0);
  if (line < lines) expect = test::ArticleLine(line);
  if (line == 0) {
    const std::string_view status = days ? viewer::kStatusWithSearch : viewer::kStatusPlain;
    for (size_t c = 0; c < status.size(); ++c) {
      expect[2 * c] = static_cast<uint8_t>(status[c]);
      expect[2 * c + 1] = 0x07;
    }
  }
  ASSERT_EQ(std::memcmp(cells, expect.data(), 160), 0) << where << ": row " << row << " line " << line;
}

void ExpectWindowHolds(int lines, const std::string& where) {
  for (int row = 0; row < viewer::kWindowRows; ++row) {
    ExpectRowHoldsLine(row, state.WindowTop + row, lines, false, where);
  }
}

uint8_t machine::State::*const kHeldFlags[] = {
    &machine::State::HeldHome, &machine::State::HeldUp,   &machine::State::HeldPgUp,
    &machine::State::HeldEnd,  &machine::State::HeldDown, &machine::State::HeldPgDn,
};

class Viewer : public test::ShellTest {};

TEST_F(Viewer, ShortArticlesShowTheStatusLineAndDoNotScroll) {
  const struct {
    int lines;
    bool days;
  } cases[] = {{24, true}, {25, false}, {3, false}};
  for (const auto& c : cases) {
    const std::string where = std::to_string(c.lines) + " lines";
    StartArticle(c.lines, c.days ? content::DayTable[0] : nullptr);
    for (int row = 0; row < viewer::kScreenLines; ++row) ExpectRowHoldsLine(row, row, c.lines, c.days, where);
    EXPECT_EQ(screen::state.FadeLevel, 64) << where;
    for (auto flag : kHeldFlags) {
      machine::state.*flag = 1;
      viewer::MainPass();
      viewer::MainPass();
      machine::state.*flag = 0;
    }
    screen::mouse.MouseMotionY = 40;
    for (int i = 0; i < 20; ++i) viewer::MainPass();
    EXPECT_EQ(state.ViewCell, 0) << where;
    EXPECT_EQ(state.RowScan, 0) << where;
    EXPECT_EQ(pc::CrtcStartCell(), 0) << where;
    EXPECT_EQ(pc::CrtcRowScan(), 0) << where;
  }
}

TEST_F(Viewer, LongArticleStreamsItsHalvesAndShiftsTheWindowAtTheHundreds) {
  constexpr int kLines = 407;  // 65,120 bytes: more than the buffer holds
  StartArticle(kLines);
  // The buffer holds only what the item actions read; spoil it beyond the
  // staging area, so that every window half must come from the file.
  std::memset(machine::state.ScreenBuffer + 16000, 0xEE, 64000 - 16000);
  EXPECT_EQ(state.BottomCell, (kLines - 25) * 80);

  std::vector<std::pair<int, int>> shifts;  // (top line, WindowTop) at each shift
  const auto scroll = [&](uint8_t machine::State::*flag, int32_t target) {
    machine::state.*flag = 1;
    for (int pass = 0; pass < 7000 && PixelOffset() != target; ++pass) {
      const int32_t top = state.WindowTop;
      viewer::MainPass();
      if (state.WindowTop != top) {
        shifts.emplace_back(state.ViewCell / 80, state.WindowTop);
        ExpectWindowHolds(kLines, "after a shift to " + std::to_string(state.WindowTop));
      }
    }
    machine::state.*flag = 0;
  };

  scroll(&machine::State::HeldDown, (kLines - 25) * 16);
  EXPECT_EQ(shifts, (std::vector<std::pair<int, int>>{{100, 100}, {200, 200}, {300, 300}}));
  // The last view: lines 382..406 on screen, nothing further.
  machine::state.HeldDown = 1;
  viewer::MainPass();
  machine::state.HeldDown = 0;
  EXPECT_EQ(state.ViewCell, state.BottomCell);
  EXPECT_EQ(state.RowScan, 0);
  const auto visible = host::VisibleCells();
  EXPECT_EQ(std::memcmp(visible.data(), test::ArticleLine(382).data(), 160), 0);
  EXPECT_EQ(std::memcmp(visible.data() + 24 * 160, test::ArticleLine(406).data(), 160), 0);

  shifts.clear();
  scroll(&machine::State::HeldUp, 0);
  EXPECT_EQ(shifts, (std::vector<std::pair<int, int>>{{299, 200}, {199, 100}, {99, 0}}));
  ExpectRowHoldsLine(0, 0, kLines, false, "back at the top");
  EXPECT_EQ(state.RowScan, 0);
}

TEST_F(Viewer, MouseMotionScrollsAtMostSeventeenPixelLinesAfterTheMouseStops) {
  for (const int16_t motion : {int16_t{-100}, int16_t{100}}) {
    StartArticle(60);
    state.ViewCell = 20 * 80;  // line 20, room both ways
    screen::mouse.MouseMotionY = motion;
    std::vector<int32_t> steps;
    for (int pass = 0; pass < 20; ++pass) {
      const int32_t before = PixelOffset();
      viewer::MainPass();
      steps.push_back(PixelOffset() - before);
    }
    const int32_t dir = motion < 0 ? -1 : 1;
    std::vector<int32_t> expect(17, dir);
    expect.resize(20, 0);
    EXPECT_EQ(steps, expect) << motion;
    EXPECT_EQ(screen::mouse.MouseMotionY, 0);
  }
}

TEST_F(Viewer, EscDuringAHomeOrEndScrollLeavesRightAfterTheScroll) {
  constexpr int kLines = 407;
  const struct {
    uint8_t machine::State::*flag;
    int32_t from_line;
  } cases[] = {{&machine::State::HeldEnd, 0}, {&machine::State::HeldHome, kLines - 25}};
  for (const auto& c : cases) {
    StartArticle(kLines);
    state.ViewCell = c.from_line * 80;
    viewer::ShowView(state.RowScan, state.ViewCell);
    pc_.Script("wait 100ms\nkey Esc\n");
    machine::state.*c.flag = 1;
    const int64_t from = pc::NowNs();
    const bool stays = viewer::MainPass();
    machine::state.*c.flag = 0;
    // 6,112 pixel lines at 32 scan lines each, then the fade-out.
    const double scroll_s = (kLines - 25) * 16 * 32 * pc::kScanLineNs / 1e9;
    const double took_s = static_cast<double>(pc::NowNs() - from) / 1e9;
    EXPECT_FALSE(stays);
    EXPECT_GT(took_s, scroll_s);
    EXPECT_LT(took_s, scroll_s + 0.8);
    EXPECT_EQ(screen::state.FadeLevel, 2);
    EXPECT_EQ(pc::CrtcStartCell(), 0);
    EXPECT_EQ(pc::CrtcRowScan(), 0);
    EXPECT_EQ(state.WindowTop, 0);
  }
}

TEST_F(Viewer, KeysPilingUpDuringAScrollAreDiscarded) {
  StartArticle(407);
  // Three keys at once, as a busy machine sees them: the first counts.
  for (const int scan : {0x02, 0x03, 0x04}) {
    pc::QueueScanCode(static_cast<uint8_t>(scan), static_cast<uint8_t>('0' + scan - 1));
    pc::QueueScanCode(static_cast<uint8_t>(scan | 0x80));
  }
  machine::state.HeldDown = 1;
  EXPECT_TRUE(viewer::MainPass());
  machine::state.HeldDown = 0;
  EXPECT_EQ(state.KeyChar, '1');
  EXPECT_FALSE(pc::KeyWaiting());
}

TEST_F(Viewer, LeavingCentresTheMouseAndLeavesNoKeyBehind) {
  ASSERT_EQ(pc::mouse::Reset(), 0xFFFF);
  screen::mouse.MousePresent = 1;
  pc::mouse::SetPosition(8, 16);
  StartArticle(407);
  // Keys typed during an End scroll, Esc last; more typed during the fade-out
  // after the 6.2 s scroll: none reaches the menu behind the viewer.
  pc_.Script("wait 100ms\ntype \"12\"\nkey Esc\nwait 6200ms\ntype \"345\"\n");
  machine::state.HeldEnd = 1;
  const bool stays = viewer::MainPass();
  machine::state.HeldEnd = 0;
  EXPECT_FALSE(stays);
  EXPECT_FALSE(pc::KeyWaiting());
  EXPECT_EQ(pc::mouse::PointerX(), 320);
  EXPECT_EQ(pc::mouse::PointerY(), 100);
}

TEST_F(Viewer, LeftButtonLeavesAndRightButtonWinsWhenBothAreDown) {
  const struct {
    uint8_t left, right;
    bool stays;
    uint8_t key_char;
  } cases[] = {{1, 0, false, 13}, {0, 1, true, 0}, {1, 1, true, 0}};
  for (const auto& c : cases) {
    StartArticle(30);
    screen::mouse.LeftButtonDown = c.left;
    screen::mouse.RightButtonDown = c.right;
    // The right button opens the music menu; Esc leaves it.
    pc_.Script(c.right ? "wait 1s\nkey Esc\n" : "");
    const int64_t from = pc::NowNs();
    EXPECT_EQ(viewer::MainPass(), c.stays) << int{c.left} << int{c.right};
    EXPECT_EQ(pc::NowNs() - from > kSecond, c.right == 1) << int{c.left} << int{c.right};
    EXPECT_EQ(state.KeyChar, c.key_char) << int{c.left} << int{c.right};
    EXPECT_EQ(state.KeyScan, 0) << int{c.left} << int{c.right};
    EXPECT_EQ(screen::mouse.LeftButtonDown + screen::mouse.RightButtonDown, 0);
  }
}

TEST_F(Viewer, MusicMenuOverTheViewThenTheSameViewAgain) {
  StartArticle(407);
  state.ViewCell = 150 * 80;  // in the second hundred, from the file
  state.RowScan = 7;
  viewer::ShowView(state.RowScan, state.ViewCell);
  const auto before = host::VisibleCells();
  const uint16_t start = pc::CrtcStartCell();
  pc_.Script("wait 1s\nkey Esc\n");
  state.KeyScan = pc::kScanF1;
  const int64_t from = pc::NowNs();
  EXPECT_TRUE(viewer::MainPass());
  EXPECT_GT(pc::NowNs() - from, kSecond) << "the music menu waited for Esc";
  EXPECT_EQ(host::VisibleCells(), before);
  EXPECT_EQ(pc::CrtcStartCell(), start);
  EXPECT_EQ(pc::CrtcRowScan(), 7);
  EXPECT_EQ(screen::state.FadeLevel, 64);
  EXPECT_EQ(state.KeyChar + state.KeyScan, 0);
}

// Each held key at its own speed, down from the top and up from the end of
// a long article (Home and End all the way, through the window's shifts).
TEST_F(Viewer, ScrollSpeedsInMachineTime) {
  constexpr int kLines = 407;
  constexpr int kEndLine = kLines - 25;
  const struct {
    const char* what;
    uint8_t machine::State::*flag;
    int from_line;
    int passes;
    double lines_per_second;
  } cases[] = {
      {"Down", &machine::State::HeldDown, 0, 640, 20.5},  // a pixel line per 96 scan lines
      {"PgDn", &machine::State::HeldPgDn, 0, 1, 41.0},    // 400 pixel lines in about 0.61 s
      {"End", &machine::State::HeldEnd, 0, 1, 61.5},      // a pixel line per 32 scan lines
      {"Up", &machine::State::HeldUp, kEndLine, 640, 20.5},
      {"PgUp", &machine::State::HeldPgUp, kEndLine, 1, 41.0},
      {"Home", &machine::State::HeldHome, kEndLine, 1, 61.5},
  };
  for (const auto& c : cases) {
    StartArticle(kLines);
    state.ViewCell = c.from_line * 80;
    viewer::ShowView(state.RowScan, state.ViewCell);
    const int32_t start = PixelOffset();
    machine::state.*c.flag = 1;
    const int64_t from = pc::NowNs();
    for (int i = 0; i < c.passes; ++i) viewer::MainPass();
    const double seconds = static_cast<double>(pc::NowNs() - from) / 1e9;
    machine::state.*c.flag = 0;
    const int32_t moved = std::abs(PixelOffset() - start);
    const double rate = moved / 16.0 / seconds;
    EXPECT_NEAR(rate, c.lines_per_second, c.lines_per_second * 0.05)
        << c.what << ": " << moved << " pixel lines in " << seconds << " s";
  }
}

}  // namespace
