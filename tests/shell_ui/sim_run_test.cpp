// A whole run of zulander-sim through the menus and the viewer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/sim_tool.h"

namespace {

namespace fs = std::filesystem;

TEST(SimRun, MenusSubMenuArticleAndOutWithEsc) {
  // The process id in the name keeps test processes running at the same time from writing into one
  // output directory.
  const fs::path out = fs::temp_directory_path() / ("zul-menus-run-" + std::to_string(::getpid()));
  const test::SimToolRun run = test::RunSimTool(
      "--max-time 60 --exe " + std::string(ZUL_BUILD_DIR) + "/data/content/region.bin --script " + ZUL_SOURCE_DIR +
          "/tests/scripts/menus.zsim",
      out);
  // Removed before the checks: RunSimTool has already read final.txt into run, so a failing
  // expectation leaves nothing behind.
  fs::remove_all(out);

  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(run.final_text.starts_with("Thank you for your interest in Zulander.\n"
                                         "Send comments to "))
      << run.final_text;
}

}  // namespace
