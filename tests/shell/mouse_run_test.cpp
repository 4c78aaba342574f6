// The whole magazine by mouse alone, through zulander-sim: menus and an
// article opened by clicks, the longest article scrolled by motion to its end
// and back, the music menu's tune and volume changed by clicks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/content_tables.h"
#include "host/capture.h"
#include "music/tune_table.h"
#include "shell/item_actions.h"
#include "support/content_markers.h"
#include "support/sim_tool.h"

namespace {

namespace fs = std::filesystem;

// 65120 bytes is 407 lines of 160 bytes each.
constexpr int32_t kLongestArticleBytes = 65120;  // 407 lines

std::string Utf8(const uint8_t* cp437, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += host::Cp437ToUtf8(cp437[i]);
  return s;
}

std::string Title(int tune) {
  // The title is length-prefixed: byte 0 holds the count of CP437 bytes that follow.
  const uint8_t* title = music::TuneTable[tune].TuneTitle;
  return Utf8(title + 1, title[0]);
}

std::string Bar(int full_cells) {
  // There are 16 cells: the first full_cells are byte 0xDB and the rest 0xFA, converted and put in
  // brackets.
  std::string cells(16, static_cast<char>(0xFA));
  cells.replace(0, static_cast<size_t>(full_cells), static_cast<size_t>(full_cells), static_cast<char>(0xDB));
  return "[" + Utf8(reinterpret_cast<const uint8_t*>(cells.data()), cells.size()) + "]";
}

// A left click on the middle of item k's highlight area.
std::string ClickItem(const content::MenuRecord& r, int k) {
  const bool left = k <= r.LeftCount;
  // The column is the middle of the highlight. For example, LeftX 11 and LeftWidth 28 give column
  // 25.
  const int column = left ? r.LeftX + r.LeftWidth / 2 : r.RightX + r.RightWidth / 2;
  const int row = r.FirstItemRow + (left ? k : k - r.LeftCount) - 1;
  return "mouse click left " + std::to_string(column) + " " + std::to_string(row) + "\n";
}

// Motion in steps that the viewer follows one pixel line per mickey.
std::string Drag(int steps, int mickeys) {
  std::string s;
  // Each step is one vertical move of the given mickeys followed by a 30 ms wait. With 400 steps
  // of 16, that is 6400 mickeys each way.
  for (int i = 0; i < steps; ++i) s += "mouse move 0 " + std::to_string(mickeys) + "\nwait 30ms\n";
  return s;
}

TEST(SimRun, TheWholeMagazineByMouseAlone) {
  const auto region = test::ReadRegion();
  ASSERT_FALSE(region.empty());
  const content::MenuRecord& top = content::MenuTable[0];
  int sub = 0, article = 0, music = 0;
  for (int k = 1; k <= top.LeftCount + top.RightCount; ++k) {
    // Block i is item i's block, since block 0 is the screen. If several sub-menus qualify, the
    // last match wins.
    if (top.ItemKind[k - 1] == shell::kKindMusic) music = k;
    if (top.ItemKind[k - 1] != shell::kKindSubMenu) continue;
    const content::MenuRecord& r = content::MenuTable[k];
    for (int i = 1; i <= r.LeftCount + r.RightCount; ++i) {
      if (r.ItemKind[i - 1] == shell::kKindArticle && r.BlockSize[i] == kLongestArticleBytes) {
        sub = k;
        article = i;
      }
    }
  }
  ASSERT_NE(sub, 0) << "no sub-menu holds the 407-line article";
  ASSERT_NE(music, 0);
  const content::MenuRecord& r = content::MenuTable[sub];
  const std::string top_text = test::MenuMarker(region, 0);
  const std::string sub_text = test::MenuMarker(region, sub);
  const std::string end_text =
      test::Marker(test::Block(region, r.BlockOffset[article], kLongestArticleBytes), 2, 390, 406, 20);
  // The end marker must be absent until the article is scrolled and present after the downward
  // drag.
  ASSERT_FALSE(top_text.empty() || sub_text.empty() || end_text.empty());

  std::ostringstream script;
  script << "wait 3s\nmouse click left\n"  // past the title; no item at the centre
         << "until \"" << top_text << "\" 20s\n"
         << ClickItem(top, sub) << "until \"" << sub_text << "\" 10s\n"
         << ClickItem(r, article) << "until \"Press F1 for options\" 10s\nexpect-not \"" << end_text << "\"\n"
         << Drag(400, 16) << "expect \"" << end_text << "\"\nexpect-not \"Press F1 for options\"\n"
         << Drag(400, -16) << "expect \"Press F1 for options\"\n"
         << "mouse click left\nuntil \"" << sub_text << "\" 10s\n"
         << "mouse click right\nuntil \"" << top_text << "\" 10s\n"
         << ClickItem(top, music) << "until \"Now playing\" 10s\n"
         << "expect \"" << Bar(16) << "\"\nexpect \"" << Title(4) << "\"\n"
         << "mouse click left 30 12\nuntil \"" << Title(5) << "\" 2s\n"
         << "mouse click left 30 11\nexpect \"" << Bar(0) << "\"\n"
         << "mouse click left 30 11\nexpect \"" << Bar(1) << "\"\n"
         << "mouse click left 30 14\nuntil \"" << top_text << "\" 10s\n"
         << "mouse click right\nwait 3s\nmouse click left\nwait 2s\n";  // past the closing picture

  // The directory is named per process and removed once the tool has run, before the results are
  // checked.
  const fs::path dir = fs::temp_directory_path() / ("zul-mouse-run-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "mouse.zsim") << script.str();
  const test::SimToolRun run = test::RunSimTool(
      "--max-time 120 --exe " + test::kRegion + " --script " + (dir / "mouse.zsim").string(), dir / "out");
  fs::remove_all(dir);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(run.final_text.starts_with("Thank you for your interest in Zulander.\n")) << run.final_text;
}

TEST(SimRun, WithoutAMouseDriverClicksDoNothing) {
  const fs::path dir = fs::temp_directory_path() / ("zul-no-mouse-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const auto region = test::ReadRegion();
  const std::string top_text = test::MenuMarker(region, 0);
  // A right click would leave the top menu; without a driver only Esc does.
  std::ofstream(dir / "no-mouse.zsim")
      << "wait 3s\nkey Space\nuntil \"" << top_text << "\" 20s\n"
      << ClickItem(content::MenuTable[0], 2) << "mouse click right\nwait 2s\n"
      << "expect \"" << top_text << "\"\nkey Esc\nwait 3s\nkey Enter\nwait 2s\n";
  const test::SimToolRun run = test::RunSimTool(
      "--no-mouse --max-time 60 --exe " + test::kRegion + " --script " + (dir / "no-mouse.zsim").string(),
      dir / "out");
  fs::remove_all(dir);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(run.final_text.starts_with("Thank you for your interest in Zulander.\n")) << run.final_text;
}

}  // namespace
