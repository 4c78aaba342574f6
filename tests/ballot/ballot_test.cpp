// The ballot form and its save dialog, run on the sim back end in a
// directory of their own.
#include "ballot/ballot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "ballot/ballot_page.h"
#include "quiz/mark_page.h"
#include "screen/screen.h"
#include "support/directory.h"
#include "support/key_snapshots.h"
#include "support/scratch_dir.h"
#include "support/sim_pc.h"

namespace {

namespace fs = std::filesystem;
using ballot::BallotLayout;

constexpr int kPageBytes = ballot::kBallotPageRows * 160;

uint8_t MarkCharacter(const uint8_t* text, int position) {
  return text[((BallotLayout.MarkRow[position] - 1) * 80 + BallotLayout.MarkColumn[position] - 1) * 2];
}

// Script lines, each followed by a pause, after the fade-in.
std::string Script(const std::string& lines) {
  std::string script = "wait 1500ms\n";
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) script += line + "\nwait 700ms\n";
  return script;
}

class Ballot : public test::ScratchCwdTest {};

TEST_F(Ballot, TicksStayOnePerGroupAndTheMenuGivesItsRowsBack) {
  test::SimPc pc;
  test::KeySnapshots snapshots;
  pc.Script(
      Script("key Down\nkey Enter\n"                      // tick box 1; on to box 5
             "key F8\nkey F10\n"                          // nothing in the form
             "key Up\nkey Up\nkey Enter\n"                // tick box 3 instead of 1
             "key Enter\n"                                // tick box 5; on to box 11
             "key Esc\nkey x\nkey F1\nkey Up\nkey Esc\n"  // the menu, keys it ignores, back
             "key Down\nkey Esc\nkey F10\n"));            // the menu again, and out
  ballot::RunBallot();
  const auto& shots = snapshots.taken();
  ASSERT_EQ(shots.size(), 16u);

  const uint8_t* text = screen::VideoMemory();
  for (int p = 1; p <= ballot::kBoxCount; ++p) {
    const uint8_t page_character = MarkCharacter(ballot::BallotPage, p);
    const uint8_t expect = p == 3 || p == 5 ? quiz::kCheckMark : p <= 10 ? 0 : page_character;
    EXPECT_EQ(MarkCharacter(text, p), expect) << "box " << p;
  }
  EXPECT_EQ(quiz::page.Position, 12);

  // The menu over screen rows 12 to 14; any key but Esc, F8 and F10 leaves
  // it there; Esc gives the three rows back as they were.
  const test::KeySnapshot& before_menu = shots[8];  // Esc
  const test::KeySnapshot& menu = shots[9];         // x
  EXPECT_EQ(menu.Text(12, 24, 34), "\xDA" + std::string(32, '\xC4') + "\xBF");
  EXPECT_EQ(menu.Text(13, 24, 34), "\xB3 F8-Save  F10-Abort  Esc-Resume \xB3");
  EXPECT_EQ(menu.Text(14, 24, 34), "\xC0" + std::string(32, '\xC4') + "\xD9");
  for (const test::KeySnapshot* shot : {&shots[10], &shots[11], &shots[12]}) {
    EXPECT_EQ(std::memcmp(shot->visible.data(), menu.visible.data(), 4000), 0)
        << "menu key " << static_cast<int>(shot->scan);
  }
  const test::KeySnapshot& resumed = shots[13];  // Down
  EXPECT_EQ(std::memcmp(resumed.text.data(), before_menu.text.data(), kPageBytes), 0);
  EXPECT_EQ(resumed.cursor_row, BallotLayout.MarkRow[11] - 1);

  // F10 leaves at once, the menu still drawn.
  const int menu_row = quiz::page.TopRow + 13;
  std::string shown;
  for (int c = 26; c < 56; ++c) shown += static_cast<char>(text[((menu_row - 1) * 80 + c - 1) * 2]);
  EXPECT_EQ(shown, "F8-Save  F10-Abort  Esc-Resume");
  EXPECT_TRUE(test::Files(dir_).empty());
}

// In every group: its first box ticked, then (one Up back) its last; only
// the last keeps its tick, and each tick sends the cursor on to the next
// group's first box. Box 22's tick opens the menu on box 28, and so does 28's.
TEST_F(Ballot, TickingAGroupsFirstBoxThenItsLastLeavesOneTickAndGoesOn) {
  using ballot::VoteGroups;
  std::string keys = "key Down\n";
  for (int g = 0; g < 4; ++g) keys += "key Enter\nkey Up\nkey Enter\n";
  keys += "key Enter\nkey Esc\nkey Enter\nkey F10\n";
  test::SimPc pc;
  test::KeySnapshots snapshots;
  pc.Script(Script(keys));
  ballot::RunBallot();
  const auto& shots = snapshots.taken();
  ASSERT_EQ(shots.size(), 17u);

  const auto ticked = [](const test::KeySnapshot& shot, int first, int last) {
    std::string marks;
    for (int p = first; p <= last; ++p)
      marks += MarkCharacter(shot.text.data(), p) == quiz::kCheckMark ? 'v' : '.';
    return marks;
  };
  for (int g = 0; g < 5; ++g) {
    SCOPED_TRACE("group " + std::to_string(g + 1));
    const auto [first, last] = VoteGroups[g];
    const size_t others = static_cast<size_t>(last - first);
    // Each shot is taken at the key after a tick.
    const test::KeySnapshot& after_first = shots[static_cast<size_t>(2 + 3 * g)];
    const test::KeySnapshot& after_last = shots[g < 4 ? static_cast<size_t>(4 + 3 * g) : 16];
    EXPECT_EQ(ticked(after_first, first, last), "v" + std::string(others, '.'));
    EXPECT_EQ(ticked(after_last, first, last), std::string(others, '.') + "v");
    if (g < 4) {
      const int next_row = BallotLayout.MarkRow[VoteGroups[g + 1].First] - 1;
      EXPECT_EQ(after_first.cursor_row, next_row);
      EXPECT_EQ(after_last.cursor_row, next_row);
    } else {
      EXPECT_EQ(after_first.Text(13, 26, 7), "F8-Save");
      EXPECT_EQ(after_last.Text(13, 26, 7), "F8-Save");
      EXPECT_EQ(shots[15].cursor_row, BallotLayout.MarkRow[ballot::kBoxCount] - 1) << "Esc: back on box 28";
    }
  }
  EXPECT_EQ(ticked(shots.back(), 1, ballot::kBoxCount), "...v.....v...v......v......v");
  EXPECT_EQ(quiz::page.Position, ballot::kBoxCount);
}

TEST_F(Ballot, AFreshVisitShowsEveryBoxEmpty) {
  test::SimPc pc;
  pc.Script(Script("key Down\nkey Enter\nkey Enter\nkey Esc\nkey F10"));
  ballot::RunBallot();
  EXPECT_EQ(MarkCharacter(screen::VideoMemory(), 1), quiz::kCheckMark);
  pc.Script(Script("key Esc\nkey F10"));
  ballot::RunBallot();
  for (int p = 1; p <= ballot::kBoxCount; ++p) {
    EXPECT_EQ(MarkCharacter(screen::VideoMemory(), p), MarkCharacter(ballot::BallotPage, p)) << "box " << p;
  }
}

TEST_F(Ballot, SaveDialogNameRulesAndQuestions) {
  const struct {
    const char* name;
    const char* existing;  // a file there before, holding "old"
    bool read_only;        // ... with the read-only attribute
    const char* keys;      // after Esc, F8
    const char* saved;     // the file now holding the ballot, or ""
    const char* shown;     // screen row 13 from `column` when the last key went down
    int column;
  } cases[] = {
      {"Enter at once", nullptr, false, "key Enter", "VOTING.ZUL", "Save VOTING.ZUL__ (Enter a file name)",
       22},
      {"lower case", nullptr, false, "key Esc\ntype \"abc.txt\"\nkey Enter", "ABC.TXT", "ABC.TXT_____", 27},
      {"twelve at most", nullptr, false, "key Esc\ntype \"abcdefghijklm\"\nkey Enter", "ABCDEFGHIJKL",
       "ABCDEFGHIJKL", 27},
      {"appended to the default", nullptr, false, "type \"xyz\"\nkey Enter", "VOTING.ZULXY", "VOTING.ZULXY",
       27},
      {"space, backslash, colon, slash", nullptr, false, "key Esc\ntype \"a b\\c:d/e\"\nkey F2\nkey Enter",
       "ABCDE", "ABCDE_______", 27},
      {"allowed symbols", nullptr, false, "key Esc\ntype \"!#$%&'()-._{}~\"\nkey Enter", "!#$%&'()-._{",
       "!#$%&'()-._{", 27},
      {"backspace", nullptr, false, "key Backspace\nkey Backspace\nkey Backspace\ntype \"txt\"\nkey Enter",
       "VOTING.TXT", "VOTING.TXT__", 27},
      {"abort", nullptr, false, "key Esc\nkey Esc\nkey F1\nkey y", "", "Abort? [Y/N]", 35},
      {"N at abort: the default again", nullptr, false,
       "key Esc\ntype \"mine\"\nkey Esc\nkey Esc\nkey n\nkey Enter", "VOTING.ZUL", "Save VOTING.ZUL__", 22},
      {"N at overwrite: the default again", "MINE", false,
       "key Esc\ntype \"mine\"\nkey Enter\nkey n\nkey Enter", "VOTING.ZUL", "Save VOTING.ZUL__", 22},
      {"overwrite", "VOTING.ZUL", false, "key Enter\nkey Up\nkey y", "VOTING.ZUL",
       "Overwrite VOTING.ZUL? [Y/N/Abort]", 26},
      {"overwrite abort", "VOTING.ZUL", false, "key Enter\nkey a", "", "Overwrite VOTING.ZUL? [Y/N/Abort]",
       26},
      {"overwrite, short name", "AB", false, "key Esc\ntype \"ab\"\nkey Enter\nkey y", "AB",
       "Overwrite AB? [Y/N/Abort]", 30},
      {"read-only file", "VOTING.ZUL", true, "key Enter\nkey y\nkey Enter", "", "I/O Error !", 35},
  };
  std::string ballot_bytes;
  for (const auto& c : cases) {
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    if (c.existing != nullptr) {
      std::ofstream(c.existing) << "old";
      if (c.read_only)
        fs::permissions(c.existing, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    test::SimPc pc;
    test::KeySnapshots snapshots;
    pc.Script(Script(std::string("key Esc\nkey F8\n") + c.keys));
    ballot::RunBallot();

    ASSERT_FALSE(snapshots.taken().empty());
    const test::KeySnapshot& last = snapshots.taken().back();
    const std::string shown(c.shown);
    EXPECT_EQ(last.Text(13, c.column, shown.size()), shown) << c.name;
    if (shown.starts_with("Abort") || shown.starts_with("Overwrite")) {
      // The cursor rests just behind the question, on a cell of attribute 0.
      EXPECT_EQ(last.Row(13)[(c.column - 1 + shown.size()) * 2 + 1], 0) << c.name;
      EXPECT_EQ(size_t{last.cursor_col}, c.column - 1 + shown.size()) << c.name;
    }
    // Saving, or failing to, gives the dialog rows back; an abort leaves them.
    const bool restored = *c.saved != '\0' || shown == "I/O Error !";
    EXPECT_EQ(std::memcmp(screen::VideoMemory(), snapshots.taken()[0].text.data(), kPageBytes) == 0, restored)
        << c.name;

    std::map<std::string, std::string> expect;
    if (c.existing != nullptr) expect[c.existing] = "old";
    const std::map<std::string, std::string> files = test::Files(dir_);
    if (*c.saved != '\0') {
      ASSERT_TRUE(files.count(c.saved)) << c.name;
      if (ballot_bytes.empty()) ballot_bytes = files.at(c.saved);
      expect[c.saved] = ballot_bytes;
    }
    EXPECT_EQ(files, expect) << c.name;
    if (c.read_only) fs::permissions(c.existing, fs::perms::owner_write, fs::perm_options::add);
  }
}

}  // namespace
