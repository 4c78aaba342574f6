// A whole run of zulander-sim through the menus and the viewer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/sim_tool.h"

namespace {

namespace fs = std::filesystem;

// Runs the script at `script` (from tests/, or an absolute path) over the
// built content, its shots going to `out`; the script's checks hold and the
// program ends normally.
void RunScript(const std::string& script, const fs::path& out) {
  const std::string path =
      script.starts_with("/") ? script : std::string(ZUL_SOURCE_DIR) + "/tests/" + script;
  const test::SimToolRun run = test::RunSimTool(
      "--max-time 120 --exe " + std::string(ZUL_BUILD_DIR) + "/data/content/region.bin --script " + path,
      out);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(
      run.final_text.starts_with("Thank you for your interest in Zulander.\n"
                                 "Send comments to "))
      << run.final_text;
}

fs::path OutDir(const std::string& name) {
  return fs::temp_directory_path() / ("zul-" + name + "-run-" + std::to_string(::getpid()));
}

TEST(SimRun, MenusSubMenuArticleAndOutWithEsc) {
  const fs::path out = OutDir("menus");
  RunScript("replay/menus/menus.zsim", out);
  fs::remove_all(out);
}

TEST(SimRun, SearchInAWeeklySectionShowsEachHitWithItsDay) {
  const fs::path out = OutDir("search-week");
  RunScript("shell/search-week.zsim", out);
  fs::remove_all(out);
}

// What the manual page and the README say of the keys, key by key.
TEST(SimRun, KeysDoWhatTheDocumentationSays) {
  const fs::path out = OutDir("documented-keys");
  RunScript("shell/documented-keys.zsim", out);
  fs::remove_all(out);
}

// The README's example script runs as it says, to the end.
TEST(SimRun, TheReadmeExampleRuns) {
  std::ifstream in(std::string(ZUL_SOURCE_DIR) + "/README.md");
  const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const size_t example = readme.find("An example, which opens");
  ASSERT_NE(example, std::string::npos);
  const size_t start = readme.find("```\n", example) + 4;
  const size_t end = readme.find("```", start);
  ASSERT_LT(start, end);
  const fs::path out = OutDir("readme");
  fs::create_directories(out);
  std::ofstream(out / "example.zsim") << readme.substr(start, end - start);
  RunScript((out / "example.zsim").string(), out);
  EXPECT_TRUE(fs::exists(out / "scrolled.png"));
  fs::remove_all(out);
}

// The DAC as a shot's NAME.bin holds it: after the 4,000 cells and the row
// scan.
std::vector<uint8_t> ShotDac(const fs::path& bin) {
  std::ifstream in(bin, std::ios::binary);
  const std::vector<uint8_t> state{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (state.size() != 4000 + 1 + 768) return {};
  return {state.begin() + 4001, state.end()};
}

TEST(SimRun, SearchAcrossSections) {
  const fs::path out = OutDir("search-sections");
  RunScript("shell/search-sections.zsim", out);
  // After an empty prompt every frame shows the palette the menu had.
  const std::vector<uint8_t> menu = ShotDac(out / "menu.bin");
  ASSERT_EQ(menu.size(), 768u);
  for (const char* shot : {"empty-00", "empty-05", "empty-10", "empty-15", "empty-20", "empty-25", "empty-30",
                           "empty-35", "empty-40"}) {
    EXPECT_EQ(ShotDac(out / (std::string(shot) + ".bin")), menu) << shot;
  }
  fs::remove_all(out);
}

}  // namespace
