// Replays of the scripts in the folders beside this file: each folder NAME
// holds NAME.zsim and the screens its shots stored, and every `shot` must
// match its stored .txt and .bin byte for byte. ZUL_RECORD=1 stores the
// screens of this run instead (see README.md).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/capture.h"
#include "host/sim/script.h"
#include "support/sim_tool.h"

namespace {

namespace fs = std::filesystem;

// 80 columns by 25 rows, with a character byte and an attribute byte per cell.
constexpr size_t kTextCellBytes = 4000;
// 256 DAC entries of three bytes each.
constexpr size_t kDacBytes = 768;
// This caps the lines each diff reports, counted across cell rows, pixel rows and DAC entries
// alike.
constexpr int kMaxRowsShown = 3;

const fs::path kReplayRoot = fs::path(ZUL_SOURCE_DIR) / "tests/replay";

// Every folder here that holds a script of its own name.
std::vector<std::string> ReplayNames() {
  // The names are sorted because directory iteration has no set order, and this keeps the
  // instantiated test list stable.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kReplayRoot)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && fs::exists(entry.path() / (name + ".zsim"))) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Each character other than a letter or digit becomes an underscore, so "title-screen" becomes
// "title_screen" and is usable as a test name.
std::string TestName(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return out;
}

// A file that cannot be opened yields an empty string, which the stored-screen check below relies
// on.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first rows of text that differ, stored against replayed.
std::string TextDiff(const std::string& stored, const std::string& replayed) {
  // The shorter side is padded with empty rows, rows are numbered from 1, and reporting stops
  // after kMaxRowsShown differing rows.
  const auto a = Lines(stored), b = Lines(replayed);
  std::string out;
  int shown = 0;
  for (size_t row = 0; row < std::max(a.size(), b.size()) && shown < kMaxRowsShown; ++row) {
    const std::string x = row < a.size() ? a[row] : "", y = row < b.size() ? b[row] : "";
    if (x == y) continue;
    out += "  row " + std::to_string(row + 1) + "\n    stored:   " + x + "\n    replayed: " + y + "\n";
    ++shown;
  }
  return out;
}

// Reading stops at the end of the string even if count runs past it; four bytes hold two hex
// digits, a space and the terminator.
std::string Hex(const std::string& bytes, size_t from, size_t count) {
  std::string out;
  char cell[4];
  for (size_t i = from; i < from + count && i < bytes.size(); ++i) {
    std::snprintf(cell, sizeof cell, "%02X ", static_cast<uint8_t>(bytes[i]));
    out += cell;
  }
  return out;
}

// Text of a row of cells, as the .txt shows it.
std::string RowText(const std::string& state, size_t row) {
  std::string text;
  for (size_t c = 0; c < 80; ++c) text += host::Cp437ToUtf8(static_cast<uint8_t>(state[(row * 80 + c) * 2]));
  return text;
}

// Where the screen states differ: rows of cells (characters and
// attributes), the row scan, pixel rows in mode 13h, entries of the DAC.
std::string StateDiff(const std::string& stored, const std::string& replayed) {
  if (stored.size() != replayed.size()) {
    return "  sizes differ: stored " + std::to_string(stored.size()) + ", replayed " +
           std::to_string(replayed.size()) + " (a mode change?)\n";
  }
  // A text-mode state is 4769 bytes: the cells, one row-scan byte and the DAC. Any other size is
  // read as mode 13h pixels of 320 bytes per row.
  const bool text_mode = stored.size() == kTextCellBytes + 1 + kDacBytes;
  const size_t picture = stored.size() - kDacBytes;
  const size_t row_bytes = text_mode ? 160 : 320;
  std::string out;
  int shown = 0;
  // In text mode the last step has n == 1 at offset 4000, which is the row-scan byte handled by
  // the second branch.
  for (size_t at = 0; at < picture && shown < kMaxRowsShown; at += row_bytes) {
    const size_t n = std::min(row_bytes, picture - at);
    if (stored.compare(at, n, replayed, at, n) == 0) continue;
    const size_t row = at / row_bytes;
    if (text_mode && n == row_bytes) {
      out += "  cell row " + std::to_string(row + 1) + "\n    stored:   " + RowText(stored, row) +
             "\n    replayed: " + RowText(replayed, row) + "\n    stored cells:   " + Hex(stored, at, n) +
             "\n    replayed cells: " + Hex(replayed, at, n) + "\n";
    } else if (text_mode) {
      out += "  row scan: stored " + Hex(stored, at, 1) + ", replayed " + Hex(replayed, at, 1) + "\n";
    } else {
      out += "  pixel row " + std::to_string(row) + "\n    stored:   " + Hex(stored, at, n) +
             "\n    replayed: " + Hex(replayed, at, n) + "\n";
    }
    ++shown;
  }
  // The DAC follows the picture, and it shares the shown counter, so a diff that already has three
  // rows lists no DAC entries.
  for (size_t e = 0; e < 256 && shown < kMaxRowsShown; ++e) {
    const size_t at = picture + e * 3;
    if (stored.compare(at, 3, replayed, at, 3) == 0) continue;
    out += "  DAC entry " + std::to_string(e) + ": stored " + Hex(stored, at, 3) + ", replayed " +
           Hex(replayed, at, 3) + "\n";
    ++shown;
  }
  return out;
}

// A parse error fails through EXPECT but returns no names, so the caller's ASSERT_FALSE then stops
// the test.
std::vector<std::string> ShotNames(const std::string& script_text) {
  std::string error;
  const auto commands = host::sim::ParseScript(script_text, error);
  EXPECT_TRUE(commands) << error;
  std::vector<std::string> names;
  if (commands) {
    for (const auto& c : *commands) {
      if (c.verb == "shot") names.push_back(c.args[0]);
    }
  }
  return names;
}

class ReplayTest : public ::testing::TestWithParam<std::string> {};

// This fails if fewer than two replay folders are found, so a test list left empty by a missing
// folder cannot pass unnoticed.
TEST(Replays, AreFound) { EXPECT_GE(ReplayNames().size(), 2u); }

TEST_P(ReplayTest, EveryShotMatchesTheStoredScreen) {
  const std::string& name = GetParam();
  const fs::path stored = kReplayRoot / name;
  const fs::path script = stored / (name + ".zsim");
  const fs::path out = fs::path(ZUL_BUILD_DIR) / "replay" / name;
  // The output folder is cleared first, so screens from an earlier run cannot stand in for ones
  // this run failed to write.
  fs::remove_all(out);
  const test::SimToolRun run = test::RunSimTool("--max-time 120 --exe " + std::string(ZUL_BUILD_DIR) +
                                                    "/data/content/region.bin --script " + script.string(),
                                                out);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::vector<std::string> shots = ShotNames(ReadAll(script));
  ASSERT_FALSE(shots.empty());

  const char* record = std::getenv("ZUL_RECORD");
  // When recording, every file in the stored folder except the script is deleted before this run's
  // .txt and .bin files are copied in. copy_file fails on an existing target by default, so the
  // delete must come first. The test then returns without comparing anything.
  if (record != nullptr && std::string(record) == "1") {
    for (const auto& entry : fs::directory_iterator(stored)) {
      if (entry.path().extension() != ".zsim") fs::remove(entry.path());
    }
    for (const std::string& shot : shots) {
      for (const char* ext : {".txt", ".bin"}) fs::copy_file(out / (shot + ext), stored / (shot + ext));
    }
    std::printf("recorded %zu shots into %s; review the PNG files in %s\n", shots.size(), stored.c_str(),
                out.c_str());
    return;
  }

  // This collects the script plus each shot's two files; any other file left in the folder fails
  // the check at the end.
  std::set<std::string> expected_files = {script.filename().string()};
  for (const std::string& shot : shots) {
    expected_files.insert(shot + ".txt");
    expected_files.insert(shot + ".bin");
    const std::string stored_text = ReadAll(stored / (shot + ".txt"));
    const std::string stored_state = ReadAll(stored / (shot + ".bin"));
    // An empty state means the .bin was never recorded, and that message is more useful than a
    // byte diff.
    ASSERT_FALSE(stored_state.empty())
        << "no stored screen " << (stored / shot) << ": record with ZUL_RECORD=1";
    const std::string text = ReadAll(out / (shot + ".txt"));
    const std::string state = ReadAll(out / (shot + ".bin"));
    // EXPECT_TRUE keeps the failure output to the differing rows from TextDiff instead of both
    // whole texts.
    EXPECT_TRUE(text == stored_text) << "shot " << shot << ": the text differs\n"
                                     << TextDiff(stored_text, text);
    EXPECT_TRUE(state == stored_state)
        << "shot " << shot << ": the screen differs (replayed: " << (out / shot).string() << ".png)\n"
        << StateDiff(stored_state, state);
  }
  // This flags stored files that no shot in the script produces any longer.
  for (const auto& entry : fs::directory_iterator(stored)) {
    const std::string file = entry.path().filename().string();
    EXPECT_TRUE(expected_files.contains(file)) << "no shot makes " << entry.path();
  }
}

// Each folder becomes one test, named after the folder through TestName.
INSTANTIATE_TEST_SUITE_P(Scripts, ReplayTest, ::testing::ValuesIn(ReplayNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return TestName(p.param); });

}  // namespace
