// Whole runs of zulander-sim that fill in and save the ballot: the file's
// bytes, replacing an earlier file, and a full disk, a read-only directory,
// a sync to disk that fails or a FIFO in the file's place.
#include <gtest/gtest.h>
#include <sys/stat.h>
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
  enum Before { kNothing, kEarlierFile, kFifo };
  const struct {
    const char* flags;
    Before before;
    bool saved;  // else "I/O Error !" and the directory as it was
  } cases[] = {
      {"", kNothing, true},
      {"", kEarlierFile, true},  // the overwrite question answered y
      {"--disk-free 1000", kEarlierFile, false},
      {"--disk-free 1000", kNothing, false},
      {"--read-only-dir", kEarlierFile, false},
      {"--read-only-dir", kNothing, false},
      {"--fail-sync", kEarlierFile, false},  // the new file never reached the disk
      {"", kFifo, false},                    // neither waited on nor written to
  };
  const fs::path base = fs::temp_directory_path() / ("zul-ballot-file-" + std::to_string(::getpid()));
  for (const auto& c : cases) {
    const std::string where = std::string(c.flags) + (c.before == kEarlierFile ? " over an earlier file"
                                                      : c.before == kFifo      ? " over a FIFO"
                                                                               : "");
    fs::remove_all(base);
    const fs::path dir = base / "cwd";
    fs::create_directories(dir);
    if (c.before == kEarlierFile) std::ofstream(dir / "VOTING.ZUL", std::ios::binary) << earlier;
    if (c.before == kFifo) {
      ASSERT_EQ(::mkfifo((dir / "VOTING.ZUL").c_str(), 0600), 0);
    }

    const test::SimToolRun run = test::RunSimTool(std::string(c.flags) + " --max-time 60 --exe " +
                                                      ZUL_BUILD_DIR + "/data/content/region.bin --script " +
                                                      ZUL_SOURCE_DIR + "/tests/ballot/ballot.zsim",
                                                  base / "out", dir);
    EXPECT_EQ(run.exit_code, 0) << where << "\n" << run.output;
    const std::string shots = Contents(base / "out" / "named.txt") + Contents(base / "out" / "saved.txt");
    EXPECT_EQ(shots.find("I/O Error !") != std::string::npos, !c.saved) << where << "\n" << shots;

    if (c.before == kFifo) {  // still there; reading it would wait
      EXPECT_TRUE(fs::is_fifo(dir / "VOTING.ZUL"));
      fs::remove(dir / "VOTING.ZUL");
    }
    std::map<std::string, std::string> expect;
    if (c.saved) {
      expect["VOTING.ZUL"] = fixture;
    } else if (c.before == kEarlierFile) {
      expect["VOTING.ZUL"] = earlier;
    }
    EXPECT_EQ(test::Files(dir), expect) << where;
  }
  fs::remove_all(base);
}

}  // namespace
