// Text search: the line input with its echo, and the hit screens of a search
// over a small article with seven days.
#include "viewer/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "host/capture.h"
#include "pc/video.h"
#include "screen/screen.h"
#include "support/shell_fixture.h"
#include "viewer/viewer.h"

namespace {

constexpr int kLines = 40;
constexpr int kDayLines = 5;  // days begin at lines 0, 5, ..., 30

struct Placed {
  int line, col;
  const char* text;
};
// Words over a filler of dots; "J" + "UMP" runs across the end of line 19,
// the last cell before the day that begins on line 20; "END" fills the
// article's last three cells.
constexpr Placed kWords[] = {
    {2, 10, "Zebra"}, {14, 5, "FOX"},  {14, 40, "fox"}, {15, 0, "Fox"},  {19, 79, "J"},
    {20, 0, "UMP"},   {33, 0, "\x90"}, {38, 30, "owl"}, {39, 77, "END"},
};
const char* const kLabels[] = {"January 4 ", "January 5 ", "January 6 ", "January 7 ",
                               "January 8 ", "January 9 ", "January 10"};

std::vector<uint8_t> FixtureArticle() {
  std::vector<uint8_t> a(kLines * 160);
  for (int cell = 0; cell < kLines * 80; ++cell) {
    a[static_cast<size_t>(2 * cell)] = '.';
    a[static_cast<size_t>(2 * cell + 1)] =
        static_cast<uint8_t>(cell * 37 + 1);  // every attribute bit in play
  }
  for (const Placed& w : kWords) {
    for (size_t j = 0; w.text[j] != 0; ++j)
      a[2 * (static_cast<size_t>(w.line) * 80 + static_cast<size_t>(w.col) + j)] =
          static_cast<uint8_t>(w.text[j]);
  }
  return a;
}

std::array<content::DayEntry, content::kDayEntries> FixtureDays() {
  std::array<content::DayEntry, content::kDayEntries> days{};
  for (int k = 0; k < content::kDayEntries; ++k) {
    const std::string label = k < 7 ? kLabels[k] : "";
    days[static_cast<size_t>(k)].Label[0] = static_cast<uint8_t>(label.size());
    std::memcpy(days[static_cast<size_t>(k)].Label + 1, label.data(), label.size());
    days[static_cast<size_t>(k)].Start = static_cast<uint16_t>(k < 7 ? k * kDayLines * 160 : kLines * 160);
  }
  return days;
}

void PutCells(uint8_t* at, std::string_view text, uint8_t attribute) {
  for (size_t j = 0; j < text.size(); ++j) {
    at[2 * j] = static_cast<uint8_t>(text[j]);
    at[2 * j + 1] = attribute;
  }
}

// The screen of the hit at `cell`, n cells long, labelled `label`: 23 lines
// of the article from 11 lines above the hit (or from line 0), black past
// its end, the rule, and the label on the bottom row.
std::array<uint8_t, 4000> HitScreen(const std::vector<uint8_t>& article, int cell, int n,
                                    const std::string& label) {
  std::array<uint8_t, 4000> s{};
  const int first = std::max(0, cell / 80 - 11);
  for (int row = 0; row < 23 && first + row < kLines; ++row) {
    std::memcpy(&s[static_cast<size_t>(row) * 160], &article[static_cast<size_t>(first + row) * 160], 160);
  }
  for (int col = 0; col < 80; ++col) PutCells(&s[23 * 160 + static_cast<size_t>(col) * 2], "\xC4", 0x07);
  for (int j = 0; j < n; ++j) {
    const size_t at = static_cast<size_t>(cell + j - first * 80) * 2;
    s[at + 1] = static_cast<uint8_t>(((article[static_cast<size_t>(cell + j) * 2 + 1] & 7) << 4) | 0x0F);
  }
  PutCells(&s[24 * 160 + 22 * 2], label + ":   N - Next   Esc - Abort", 0x0F);
  return s;
}

// Where two screens first differ, or "" when they are the same.
std::string FirstDifference(const std::array<uint8_t, 4000>& got, const std::array<uint8_t, 4000>& want) {
  for (size_t k = 0; k < got.size(); ++k) {
    if (got[k] != want[k]) {
      return "row " + std::to_string(k / 160) + " column " + std::to_string(k % 160 / 2) +
             (k % 2 ? " attribute " : " character ") + std::to_string(got[k]) + ", want " +
             std::to_string(want[k]);
    }
  }
  return "";
}

// Keys pressed one by one, each once the screen before it has settled (keys
// typed while a hit is being drawn are lost).
std::string Keys(const std::string& names) {
  std::istringstream in(names);
  std::string script;
  for (std::string name; in >> name;) script += "wait 300ms\nkey " + name + "\n";
  return script;
}

class Search : public test::ShellTest {};

TEST_F(Search, SearchArticleShowsEachHitOnItsOwnScreen) {
  const std::vector<uint8_t> article = FixtureArticle();
  const auto days = FixtureDays();
  const struct {
    const char* what;
    std::string text;
    const char* keys;
    uint8_t result;
    int shown_cell;  // the hit on the screen at the end, -1 for none
    int n;
    int day;                  // 0-based entry of its label
    int cells = kLines * 80;  // the article's length given to the search
  } cases[] = {
      {"lower-case text, hit in the first lines", "zebra", "Esc", viewer::kSearchAborted, 2 * 80 + 10, 5, 0},
      {"first of two hits on a line", "fox", "Esc", viewer::kSearchAborted, 14 * 80 + 5, 3, 2},
      {"N skips the line's second hit; a day's first cell", "fox", "n Esc", viewer::kSearchAborted, 15 * 80,
       3, 3},
      {"N past the last hit; other keys ignored", "fox", "n x F1 Enter Space n", viewer::kPastLastHit,
       15 * 80, 3, 3},
      {"across a line end, from the last cell before a day", "JuMp", "Esc", viewer::kSearchAborted,
       19 * 80 + 79, 4, 3},
      {"near the end, black rows below", "OWL", "n", viewer::kPastLastHit, 38 * 80 + 30, 3, 6},
      {"a byte above 127 matches itself", "\x90", "Esc", viewer::kSearchAborted, 33 * 80, 1, 6},
      {"its last character on the article's last cell", "end", "Esc", viewer::kSearchAborted, 39 * 80 + 77, 3,
       6},
      {"the same text a cell past the article's end", "end", "", viewer::kNoHit, -1, 0, 0, kLines * 80 - 1},
      {"a byte above 127 is not upper-cased", "\x82", "", viewer::kNoHit, -1, 0, 0},
      {"no hit", "zeppelin", "", viewer::kNoHit, -1, 0, 0},
      {"empty text", "", "", viewer::kNoHit, -1, 0, 0},
  };
  for (const auto& c : cases) {
    viewer::state = {};
    // A screen to find again when nothing is shown, scrolled away from 0/0.
    uint8_t* cells = screen::VideoMemory();
    for (int k = 0; k < 8000; ++k) cells[k] = static_cast<uint8_t>(k * 7);
    screen::SetScrollOrigin(80, 5);
    const std::vector<uint8_t> before(cells, cells + 8000);
    const auto dac_before = pc::Video().dac;
    screen::CursorOn();
    pc_.Script(Keys(c.keys));

    const uint8_t result =
        viewer::SearchArticle(c.text, article.data(), static_cast<uint16_t>(2 * c.cells), days.data());

    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_FALSE(pc::CursorVisible()) << c.what;
    if (c.shown_cell < 0) {
      EXPECT_TRUE(std::equal(before.begin(), before.end(), cells)) << c.what;
      EXPECT_EQ(pc::Video().dac, dac_before) << c.what;
      continue;
    }
    EXPECT_EQ(pc::CrtcStartCell(), 0) << c.what;
    EXPECT_EQ(pc::CrtcRowScan(), 0) << c.what;
    EXPECT_EQ(FirstDifference(host::VisibleCells(), HitScreen(article, c.shown_cell, c.n, kLabels[c.day])),
              "")
        << c.what;
    EXPECT_TRUE(std::equal(screen::state.CurrentPalette.begin(), screen::state.CurrentPalette.end(),
                           pc::Video().dac.begin()))
        << c.what << ": the full palette is back";
    EXPECT_EQ(article, FixtureArticle()) << c.what;
  }
}

// Inputs the program never makes, which must still stay within their
// tables and the screen.
TEST_F(Search, SearchArticleStaysWithinTheDayTableAndTheScreen) {
  viewer::state = {};
  // A table that closes before the article's end: a hit past it has the
  // closing entry's empty label, not one read from beyond the table.
  const std::vector<uint8_t> article = FixtureArticle();
  auto days = FixtureDays();
  days[content::kDayEntries - 1].Start = 35 * 160;
  pc_.Script(Keys("Esc"));
  viewer::SearchArticle("owl", article.data(), static_cast<uint16_t>(article.size()), days.data());
  EXPECT_EQ(FirstDifference(host::VisibleCells(), HitScreen(article, 38 * 80 + 30, 3, "")), "");

  // A text longer than the screen: its highlighted copy stops at row 24.
  const std::vector<uint8_t> letters(kLines * 160, 'A');
  uint8_t* below = screen::VideoMemory() + 4000;
  std::memset(below, 0x55, 4000);
  pc_.Script(Keys("Esc"));
  viewer::SearchArticle(std::string(2500, 'a'), letters.data(), static_cast<uint16_t>(letters.size()),
                        FixtureDays().data());
  EXPECT_EQ(std::count(below, below + 4000, 0x55), 4000);
}

TEST_F(Search, ReadLineTakesKeysAndEchoesAfterThePrompt) {
  const std::string full(71, 'A');
  const struct {
    const char* what;
    std::string script;
    std::string text;  // also what the prompt row shows after "Search: "
  } cases[] = {
      {"letters upper-cased, other characters kept", "type \"Hello, 1 ok!\"\nkey Enter\n", "HELLO, 1 OK!"},
      {"backspace drops the last", "type \"abx\"\nkey Backspace\ntype \"c\"\nkey Enter\n", "ABC"},
      {"backspace on empty input", "key Backspace\ntype \"a\"\nkey Enter\n", "A"},
      {"extended and control keys ignored", "type \"a\"\nkey Left\nkey F1\nkey Tab\ntype \"b\"\nkey Enter\n",
       "AB"},
      {"Esc clears the line", "type \"abc\"\nkey Esc\ntype \"d\"\nkey Enter\n", "D"},
      {"Esc twice cancels", "type \"abc\"\nkey Esc\nkey Esc\n", ""},
      {"Enter on an empty line", "key Enter\n", ""},
      {"the 72nd key is not taken", "type \"" + std::string(71, 'a') + "q\"\nkey Enter\n", full},
  };
  for (const auto& c : cases) {
    screen::FillCells(screen::VideoMemory(), 2000, 0x1E2A);
    pc_.Script(c.script);

    const std::string text = viewer::AskSearchText(11);

    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_FALSE(pc::CursorVisible()) << c.what;
    std::array<uint8_t, 3 * 160> rows{};
    for (int col = 0; col < 80; ++col) {
      PutCells(&rows[static_cast<size_t>(col) * 2], "\xC4", 0x07);
      PutCells(&rows[160 + static_cast<size_t>(col) * 2], " ", 0x07);
      PutCells(&rows[320 + static_cast<size_t>(col) * 2], "\xC4", 0x07);
    }
    PutCells(&rows[160], "Search: ", 0x0F);
    PutCells(&rows[160 + 16], c.text, 0x07);
    EXPECT_EQ(std::memcmp(screen::VideoMemory() + 11 * 160, rows.data(), rows.size()), 0) << c.what;
    const pc::CursorPlace cursor = pc::ReadCursorPosition();
    EXPECT_EQ(cursor.row, 12) << c.what;
    EXPECT_EQ(cursor.col, 8 + c.text.size()) << c.what;
  }
}

TEST_F(Search, SInTheViewerSearchesOnlyWhatTheBufferHolds) {
  // A long article (more than 64,000 bytes) with a day table: the buffer
  // holds only its first 64,000 bytes, the rest is streamed from the file.
  auto days = FixtureDays();
  days[content::kDayEntries - 1].Start = 407 * 160;
  StartArticle(407, days.data());
  std::memcpy(machine::state.ScreenBuffer + 64000, "Z\7Z\7T\7O\7P\7", 10);
  pc_.Script("key s\nwait 300ms\ntype \"zztop\"\nkey Enter\nwait 300ms\nkey Esc\n");
  EXPECT_TRUE(viewer::MainPass());
  // No hit was shown, so nothing has read the Esc meant for one.
  for (int frame = 0; frame < 70; ++frame) screen::WaitVerticalRetrace();
  EXPECT_TRUE(pc::KeyWaiting());
}

TEST_F(Search, SInTheViewerSearchesAndRebuildsTheView) {
  constexpr int kViewerLines = 200;
  auto days = FixtureDays();
  days[content::kDayEntries - 1].Start = static_cast<uint16_t>(kViewerLines * 160);
  const struct {
    const char* what;
    bool days;
    const char* script;
  } cases[] = {
      {"empty prompt", true, "key s\nwait 300ms\nkey Enter\n"},
      {"no hit", true, "key s\nwait 300ms\ntype \"zzzz\"\nkey Enter\n"},
      {"Esc at a hit", true, "key s\nwait 300ms\ntype \"line 150\"\nkey Enter\nwait 300ms\nkey Esc\n"},
      {"N past the last hit", true, "key s\nwait 300ms\ntype \"line 150\"\nkey Enter\nwait 300ms\nkey n\n"},
      {"no day table: S does nothing", false, "key s\n"},
  };
  for (const auto& c : cases) {
    StartArticle(kViewerLines, c.days ? days.data() : nullptr);
    // Half a line into line 150: the window's second half is in use.
    viewer::state.ViewCell = 150 * 80;
    viewer::state.RowScan = 7;
    viewer::ShowView(viewer::state.RowScan, viewer::state.ViewCell);
    const auto before = host::VisibleCells();
    pc_.Script(c.script);

    EXPECT_TRUE(viewer::MainPass()) << c.what;
    if (c.days) { EXPECT_EQ(viewer::state.KeyChar, 0) << c.what; }
    EXPECT_EQ(viewer::state.WindowTop, 100) << c.what;
    EXPECT_EQ(pc::CrtcStartCell(), 50 * 80) << c.what;
    EXPECT_EQ(pc::CrtcRowScan(), 7) << c.what;
    EXPECT_EQ(FirstDifference(host::VisibleCells(), before), "") << c.what;
    EXPECT_TRUE(std::equal(screen::state.CurrentPalette.begin(), screen::state.CurrentPalette.end(),
                           pc::Video().dac.begin()))
        << c.what;
  }
}

}  // namespace
