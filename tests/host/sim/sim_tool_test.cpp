// Whole runs of zulander-sim: the program's ends and the tool's own codes.
#include "support/sim_tool.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// The base fixture provides dir_, a scratch directory that holds both the scripts and each run's
// output.
class SimTool : public test::ScratchDirTest {
 protected:
  // Writes the text in binary mode, so CRLF line ends reach the tool unchanged, and returns the
  // path to put on the command line.
  std::string Write(const std::string& name, const std::string& text) const {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Every run writes into dir_/out. The result carries the exit code, the console output and the
  // text of final.txt.
  test::SimToolRun Sim(const std::string& args) const { return test::RunSimTool(args, dir_ / "out"); }
};

constexpr char kClosingLines[] =
    "Thank you for your interest in Zulander.\nSend comments to editors@zulander.example.\n";

const std::string kRegion = std::string(ZUL_BUILD_DIR) + "/data/content/region.bin";

struct EndCase {
  std::string args;
  int exit_code;
  const char* prints;  // on standard output
  bool closing_lines;  // at the top of final.txt
};

// In these cases exit code 1 comes only with the closing lines absent, and 0 only with them
// present. Even a missing program file ends with 0 and the closing text. Its empty expected output
// always matches, because find("") returns 0.
TEST_F(SimTool, EveryEndOfTheProgramHasItsCodeAndText) {
  const EndCase cases[] = {
      {"--no-vga", 1, "VGA Required", false},
      {"--dos-memory 32", 1, "Out of memory", false},
      {"--cpu 286", 0, "This program requires at least a 386", true},
      {"--exe /nonexistent/zulander", 0, "", true},
      {"--dos-memory 100 --exe " + kRegion, 0, "Not enough memory", true},
  };
  for (const EndCase& c : cases) {
    const test::SimToolRun run = Sim(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.prints), std::string::npos) << c.args << "\n" << run.output;
    EXPECT_EQ(run.final_text.starts_with(kClosingLines), c.closing_lines) << c.args << "\n" << run.final_text;
  }
}

TEST_F(SimTool, ShortContentEndsTheProgramAtTheFirstRead) {
  // A file shorter than its content region: the first read fails.
  const test::SimToolRun run = Sim("--max-time 20 --exe " + Write("short", std::string(1000, 'x')));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(run.final_text.starts_with(kClosingLines)) << run.final_text;
}

TEST_F(SimTool, ScriptFailuresAndTimeOutHaveTheirOwnCodes) {
  const struct {
    const char* args;
    std::string script;
    int exit_code;
    const char* message;
  } cases[] = {
      {"", "frobnicate\n", 125, "line 1: unknown command frobnicate"},
      {"", "wait 2s\nexpect \"no such text anywhere\"\n", 125, "script line 2:"},
      {"", "until \"no such text anywhere\" 1s\n", 125, "did not appear"},
      {"", "wait 1s\nmouse move 40000 0\n", 125, "line 2: mouse move"},
      // The program ends at once without a VGA: what needs it cannot run.
      {"--no-vga ", "until \"Zulander\" 5s\n", 125, "script line 1: until: the program has already ended"},
      {"--no-vga ", "wait 1s\nexpect \"VGA\"\n", 125, "script line 2: expect: the program has already ended"},
      {"--no-vga ", "wait 1s\r\nwait 2s\r\nkey Esc\r\nshot s\r\n", 125, "script line 3: key:"},
      {"--no-vga ", "wait 1s\nwait 2s\n", 1, "VGA Required"},
  };
  for (const auto& c : cases) {
    const test::SimToolRun run = Sim(c.args + std::string("--script ") + Write("s.zsim", c.script));
    EXPECT_EQ(run.exit_code, c.exit_code) << c.script << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  // A 60 s wait under a 3 s limit can only end by the time-out, which gives 124.
  EXPECT_EQ(Sim("--max-time 3 --script " + Write("w.zsim", "wait 60s\n")).exit_code, 124);
}

// RUSAGE_CHILDREN gives the largest resident size among children waited for so far, in kilobytes
// on Linux. So the tool must stay under 200 MB while the hold runs up to the 5 s limit.
TEST_F(SimTool, HoldingAKeyForAnyTimeTakesLittleMemory) {
  const test::SimToolRun run = Sim("--max-time 5 --script " + Write("h.zsim", "hold Down 100000s\n"));
  EXPECT_EQ(run.exit_code, 124) << run.output;
  rusage usage{};
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 200 * 1024) << "kB";  // 3 million repeats up front took 474 MB
}

// Code 2 covers unknown options, a missing value, an unknown CPU, a zero time limit, malformed
// sizes, and --out or --drive paths set under a regular file.
TEST_F(SimTool, RejectsBadOptions) {
  const std::string file = Write("file", "x");
  for (const std::string& args :
       std::vector<std::string>{"--cpu 486", "--frob", "--dos-memory", "--max-time 0", "--disk-free -1",
                                "--disk-free 1k", "--out " + file + "/out", "--drive " + file + "/c"}) {
    const test::SimToolRun run = Sim(args);
    EXPECT_EQ(run.exit_code, 2) << args << "\n" << run.output;
  }
}

}  // namespace
