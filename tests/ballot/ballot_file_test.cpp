// Whole runs of zulander-sim that fill in and save the ballot: the file's
// bytes, replacing an earlier file, and a full disk, a read-only directory
// or a sync to disk that fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/directory.h"
#include "support/sim_tool.h"

namespace {

namespace fs = std::filesystem;
using test::Contents;

TEST(BallotFile, SavedOverAnEarlierFileOnlyWhenWholeAndOnTheDisk) {
  const std::string fixture = Contents(std::string(ZUL_SOURCE_DIR) + "/tests/ballot/fixtures/VOTING.ZUL");
  ASSERT_EQ(fixture.size(), 2427u);
  const std::string earlier = "an earlier ballot\r\n";
  const struct {
    const char* flags;
    bool earlier_file;
    bool saved;  // else "I/O Error !" and the directory as it was
  } cases[] = {
      {"", false, true},
      {"", true, true},  // the overwrite question answered y
      {"--disk-free 1000", true, false},
      {"--disk-free 1000", false, false},
      {"--read-only-dir", true, false},
      {"--read-only-dir", false, false},
      {"--fail-sync", true, false},  // the new file never reached the disk
  };
  const fs::path base = fs::temp_directory_path() / ("zul-ballot-file-" + std::to_string(::getpid()));
  for (const auto& c : cases) {
    const std::string where = std::string(c.flags) + (c.earlier_file ? " over an earlier file" : "");
    fs::remove_all(base);
    const fs::path dir = base / "cwd";
    fs::create_directories(dir);
    if (c.earlier_file) std::ofstream(dir / "VOTING.ZUL", std::ios::binary) << earlier;

    const test::SimToolRun run = test::RunSimTool(std::string(c.flags) + " --max-time 60 --exe " +
                                                      ZUL_BUILD_DIR + "/data/content/region.bin --script " +
                                                      ZUL_SOURCE_DIR + "/tests/ballot/ballot.zsim",
                                                  base / "out", dir);
    EXPECT_EQ(run.exit_code, 0) << where << "\n" << run.output;
    const std::string shots = Contents(base / "out" / "named.txt") + Contents(base / "out" / "saved.txt");
    EXPECT_EQ(shots.find("I/O Error !") != std::string::npos, !c.saved) << where << "\n" << shots;

    std::map<std::string, std::string> expect;
    if (c.saved) {
      expect["VOTING.ZUL"] = fixture;
    } else if (c.earlier_file) {
      expect["VOTING.ZUL"] = earlier;
    }
    EXPECT_EQ(test::Files(dir), expect) << where;
  }
  fs::remove_all(base);
}

}  // namespace
