// zulander-sim --printer FILE on the magazine's own articles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_key.h"
#include "content/content_tables.h"
#include "support/directory.h"
#include "support/scratch_dir.h"
#include "support/sim_tool.h"
#include "viewer/box.h"
#include "viewer/viewer.h"

namespace {

namespace fs = std::filesystem;

// The region is passed to the simulator with --exe and is also read here to work out what the
// printer must receive.
const std::string kRegion = std::string(ZUL_BUILD_DIR) + "/data/content/region.bin";
constexpr int kSubMenu = 3;

// Item k of the sub-menu as the printer must receive it: each line's first
// 79 characters, control characters as spaces, then CR LF.
std::string Printed(int k, bool status_line_first) {
  const std::string region = test::Contents(kRegion);
  // The MenuTable record of the sub-menu gives each item's block offset and size in the region.
  const content::MenuRecord& record = content::MenuTable[kSubMenu];
  std::string cells =
      region.substr(static_cast<size_t>(record.BlockOffset[k]), static_cast<size_t>(record.BlockSize[k]));
  // XOR with content::kContentKey, byte by byte, turns the block into screen cells, one character
  // byte and one attribute byte per cell.
  for (char& c : cells) c = static_cast<char>(c ^ content::kContentKey);
  if (status_line_first) {
    // Only the character bytes of the first cells are replaced; attributes are left alone, since
    // they are never printed.
    for (size_t i = 0; i < viewer::kStatusPlain.size(); ++i) cells[2 * i] = viewer::kStatusPlain[i];
  }
  std::string text;
  // Only whole 160-byte lines are printed, so a trailing partial line is dropped; each line gives
  // 79 characters and CR LF, 81 bytes.
  for (size_t line = 0; line + 160 <= cells.size(); line += 160) {
    for (size_t c = 0; c < 79; ++c) {
      const auto ch = static_cast<uint8_t>(cells[line + 2 * c]);
      text += ch < 32 ? ' ' : static_cast<char>(ch);
    }
    text += "\r\n";
  }
  return text;
}

class PrintRun : public test::ScratchDirTest {
 protected:
  // printer_args: "--printer DEST", or "" for none.
  test::SimToolRun Run(const std::string& script, const std::string& printer_args) {
    // The script comes from tests/viewer in the source tree; the run's folder is the scratch
    // folder, from which Shot reads the saved screens as NAME.bin.
    return test::RunSimTool("--max-time 60 --exe " + kRegion + " " + printer_args + " --script " +
                                std::string(ZUL_SOURCE_DIR) + "/tests/viewer/" + script,
                            dir_);
  }

  std::vector<uint8_t> Shot(const std::string& name) {
    const std::string bytes = test::Contents(dir_ / (name + ".bin"));
    return {bytes.begin(), bytes.end()};
  }
};

TEST_F(PrintRun, AnswerNoPrintsNothingAndRestoresTheView) {
  const fs::path printer = dir_ / "printer.prn";
  const auto run = Run("answer_no.zsim", "--printer " + printer.string());
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(fs::exists(printer));
  // Answering no still creates the printer file, but nothing is written to it.
  EXPECT_EQ(fs::file_size(printer), 0u);
  const auto confirm = Shot("confirm");
  // 4000 bytes is a full 80×25 screen of 2-byte cells.
  ASSERT_GE(confirm.size(), 4000u);
  // The 31-character prompt plus its frame makes a box 33 columns wide, starting at column 24.
  test::ExpectPrintBox(confirm.data(), 24, "  Print - Are you sure? (Y/N)  ");
  // The screen after the dialog must equal the one before it, byte for byte.
  EXPECT_EQ(Shot("before"), Shot("after"));
}

// Two runs append to the same printer file, after what it held before.
TEST_F(PrintRun, YesPrintsTheArticleByteForByte) {
  const fs::path printer = dir_ / "printer.prn";
  std::ofstream(printer, std::ios::binary) << "earlier\r\n";
  const auto held_in_part = Run("long_article.zsim", "--printer " + printer.string());
  EXPECT_EQ(held_in_part.exit_code, 0) << held_in_part.output;
  const auto held_whole = Run("whole_article.zsim", "--printer " + printer.string());
  EXPECT_EQ(held_whole.exit_code, 0) << held_whole.output;

  // Item 1 is printed held in part, with no status line; item 2 is printed held whole, with the
  // status line's characters over its first line.
  const std::string long_article = Printed(1, false);
  const std::string whole_article = Printed(2, true);
  // 407 lines of 81 bytes each.
  EXPECT_EQ(long_article.size(), 407u * 81);
  EXPECT_EQ(whole_article.size(), 400u * 81);
  // Both runs append after the earlier text, in the order they ran.
  EXPECT_TRUE(test::Contents(printer) == "earlier\r\n" + long_article + whole_article);
}

// A full device, chosen on the command line or in the environment, and no
// printer at all.
TEST_F(PrintRun, AFailingPrinterShowsThePrintErrorUntilAKey) {
  const struct {
    const char* args;
    const char* environment;
    const char* reason;
  } cases[] = {
      {"--printer /dev/full", nullptr, "zulander-sim: printer /dev/full: No space left on device"},
      {"", "/dev/full", "zulander-sim: printer /dev/full: No space left on device"},
      {"", nullptr, "zulander-sim: printer: none chosen"},
  };
  for (const auto& c : cases) {
    // With no --printer, ZULANDER_PRINTER names the printer; it is cleared after every run so it
    // cannot reach later cases or tests.
    if (c.environment) {
      ::setenv("ZULANDER_PRINTER", c.environment, 1);
    } else {
      ::unsetenv("ZULANDER_PRINTER");
    }
    const auto run = Run("printer_fails.zsim", c.args);
    ::unsetenv("ZULANDER_PRINTER");
    // A failing printer is not a failing run: the exit code stays 0 and the reason goes to the
    // output.
    EXPECT_EQ(run.exit_code, 0) << c.reason << "\n" << run.output;
    EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
    const auto error = Shot("error");
    ASSERT_GE(error.size(), 4000u);
    // The 17-character message plus its frame makes a box 19 columns wide, starting at column 31.
    test::ExpectPrintBox(error.data(), 31, "  Print error !  ");
    // Removing the shot means that the next case cannot pass on this case's error.bin.
    fs::remove(dir_ / "error.bin");
  }
}

}  // namespace
