// A whole run of zulander-sim on the built magazine that plays its program:
// the child's screen, the music going on meanwhile, and the menu back as it
// was with zul-temp.exe gone from the child's drive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/directory.h"
#include "support/sim_tool.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgramRun, TheWormGameRunsWithTheMusicAndTheMenuComesBack) {
  const fs::path base = fs::temp_directory_path() / ("zul-program-run-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "cwd");
  const test::SimToolRun run = test::RunSimTool(
      "--max-time 60 --opl-log " + (base / "opl.log").string() + " --exe " + ZUL_BUILD_DIR +
          "/data/content/region.bin --script " + ZUL_SOURCE_DIR + "/tests/shell/program.zsim",
      base / "out", base / "cwd");
  EXPECT_EQ(run.exit_code, 0) << run.output;

  const std::string child = test::Contents(base / "out" / "child.txt");
  EXPECT_NE(child.find("Esc leaves the game"), std::string::npos) << child;
  EXPECT_NE(child.find("\u263B"), std::string::npos) << "the worm's head\n" << child;
  // The menu as it was: same cells, same font, same colours.
  EXPECT_EQ(test::Contents(base / "out" / "after.bin"), test::Contents(base / "out" / "menu.bin"));
  EXPECT_EQ(test::Contents(base / "out" / "after.png"), test::Contents(base / "out" / "menu.png"));
  EXPECT_TRUE(fs::is_empty(base / "cwd")) << "zul-temp.exe is deleted";

  // The game ran from about 3.5 s to 7 s of machine time (50 ticks a second):
  // the music's register writes went on in that time.
  std::istringstream log(test::Contents(base / "opl.log"));
  int during = 0;
  for (std::string line; std::getline(log, line);) {
    const int tick = std::stoi(line.substr(0, line.find(',')), nullptr, 16);
    if (tick >= 200 && tick < 330) ++during;
  }
  EXPECT_GT(during, 100);
  fs::remove_all(base);
}

TEST(ProgramRun, StoppingTheMachineDuringTheGameRunsTheExitStepsAndDeletesTheFile) {
  const fs::path base = fs::temp_directory_path() / ("zul-program-stop-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "cwd");
  std::ofstream(base / "stop.zsim") << "wait 2s\nkey Enter\nuntil \"READERS' CORNER\" 15s\nwait 2s\nkey "
                                       "7\nwait 300ms\nkey Enter\nuntil \"ZULWORM\" 5s\nwait 10s\n";
  // A read-only file left on the drive is the one replaced and deleted.
  fs::create_directories(base / "c");
  std::ofstream(base / "c" / "ZUL-TEMP.EXE") << "left behind";
  fs::permissions(base / "c" / "ZUL-TEMP.EXE", fs::perms::owner_read);
  const test::SimToolRun run = test::RunSimTool(
      "--max-time 12 --drive " + (base / "c").string() + " --exe " + std::string(ZUL_BUILD_DIR) +
          "/data/content/region.bin --script " + (base / "stop.zsim").string(),
      base / "out", base / "cwd");
  EXPECT_EQ(run.exit_code, 124) << run.output;
  EXPECT_NE(run.final_text.find("Thank you for your interest in Zulander."), std::string::npos)
      << run.final_text;
  EXPECT_TRUE(fs::is_empty(base / "c")) << "zul-temp.exe is deleted from the drive";
  EXPECT_TRUE(fs::is_empty(base / "cwd"));
  fs::remove_all(base);
}

}  // namespace
