// DOS programs run on the emulated PC: one small program per group of DOS and
// BIOS services checks its results and ends with the number of the first
// check that failed; an unprovided call and Ctrl+Break end a child.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "pc/child/dos_exec.h"
#include "pc/video.h"
#include "support/directory.h"
#include "support/scratch_dir.h"
#include "support/sim_pc.h"

namespace {

namespace fs = std::filesystem;

std::string Program(const std::string& name) { return std::string(ZUL_DOS_PROGRAMS) + "/" + name + ".exe"; }

std::string ScreenText() {
  std::string text;
  for (size_t i = 0; i < 4000; i += 2) text += static_cast<char>(pc::Video().text[i]);
  return text;
}

// Everything under `dir` but `skip`, links not followed: each path with a
// file's bytes, or what else it is.
std::map<std::string, std::string> Tree(const fs::path& dir, const fs::path& skip = {}) {
  std::map<std::string, std::string> tree;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string name = fs::relative(it->path(), dir).string();
    tree[name] = it->is_symlink()     ? "link to " + fs::read_symlink(it->path()).string()
                 : it->is_directory() ? "directory"
                                      : test::Contents(it->path());
  }
  return tree;
}

// Runs in a directory of its own; the child's drive C: is its "c".
class Child : public test::ScratchCwdTest {
 protected:
  void SetUp() override {
    ScratchCwdTest::SetUp();
    drive_ = dir_ / "c";
    fs::create_directory(drive_);
  }
  pc::Config Drive() const {
    pc::Config config;
    config.child_drive = drive_.string();
    return config;
  }
  pc::dos::ExecResult Run(const std::string& program) {
    test::SimPc machine(Drive(), 20 * test::kSecond);
    return pc::dos::Exec(Program(program), "");
  }

  fs::path drive_;
};

TEST_F(Child, EachServiceGroupPassesItsChecks) {
  const struct {
    const char* program;
    const char* script;  // the keys it reads
  } cases[] = {
      {"console", "wait 200ms\nkey q\nwait 100ms\ntype \"hi\"\nkey Enter\n"},
      {"keyboard", "wait 200ms\nkey k\n"},
      {"line_input",
       "wait 200ms\ntype \"abcdef\"\nkey Backspace\ntype \"z\"\nkey Enter\ntype \"xy\"\nkey Enter\n"},
      {"vectors", ""},
      {"memory", ""},
      {"files", ""},
      {"clock", ""},
      {"bios", ""},
      {"exe", ""},
      {"bad_arguments", ""},
      {"adapter", ""},
      {"key_poll", "wait 100ms\ntype \"abcde\"\n"},
  };
  for (const auto& c : cases) {
    test::SimPc machine(Drive(), 20 * test::kSecond);
    machine.Script(c.script);
    pc::dos::ExecResult result;
    EXPECT_NO_THROW(result = pc::dos::Exec(Program(c.program), "")) << c.program << " did not end";
    EXPECT_EQ(result.error, 0) << c.program;
    EXPECT_EQ(result.exit_code, 0) << c.program << ": check " << static_cast<int>(result.exit_code)
                                   << " failed";
    EXPECT_EQ(result.how, 0) << c.program;
  }
  EXPECT_TRUE(fs::is_empty(drive_)) << "the files program deletes what it wrote";
  EXPECT_EQ(Tree(dir_), (std::map<std::string, std::string>{{"c", "directory"}})) << "all on the drive";
}

// Hostile names: each is refused as DOS refuses it (the program checks the
// error codes), and nothing outside the drive changes, not even through a
// link planted in it.
TEST_F(Child, NoNameReachesOutsideTheDrive) {
  std::ofstream(dir_ / "VICTIM.TXT") << "victim";
  fs::create_directory(drive_ / "SUB");
  std::ofstream(drive_ / "OWN.TXT") << "own";
  fs::create_directory_symlink(dir_, drive_ / "LINK");
  fs::create_symlink(dir_ / "VICTIM.TXT", drive_ / "LINKF.TXT");
  const auto outside = Tree(dir_, drive_);
  const auto inside = Tree(drive_);

  const pc::dos::ExecResult result = Run("escape");
  EXPECT_EQ(result.error, 0);
  EXPECT_EQ(result.exit_code, 0) << "check " << static_cast<int>(result.exit_code) << " failed";
  EXPECT_EQ(Tree(dir_, drive_), outside);
  EXPECT_EQ(Tree(drive_), inside) << "devices are never files";
}

TEST_F(Child, NamesAreUpperCaseEightThreeMatchedInAnyCase) {
  fs::create_directory(drive_ / "SUB");
  std::ofstream(drive_ / "lower.txt") << "low";
  const pc::dos::ExecResult result = Run("names");
  EXPECT_EQ(result.exit_code, 0) << "check " << static_cast<int>(result.exit_code) << " failed";
  EXPECT_EQ(Tree(drive_),
            (std::map<std::string, std::string>{
                {"LONGFILE.TEX", ""}, {"SUB", "directory"}, {"SUB/X.DAT", ""}, {"lower.txt", "low"}}));
}

TEST_F(Child, WithoutADriveNoNameIsFound) {
  test::SimPc machine({}, 20 * test::kSecond);
  EXPECT_EQ(pc::dos::Exec(Program("files"), "").exit_code, 1) << "its first create fails";
  EXPECT_EQ(Tree(dir_), (std::map<std::string, std::string>{{"c", "directory"}}));
}

TEST_F(Child, ConsoleOutputAndAPixelReachTheAdapter) {
  test::SimPc machine({}, 20 * test::kSecond);
  machine.Script("wait 200ms\nkey q\nwait 100ms\ntype \"hi\"\nkey Enter\n");
  pc::dos::Exec(Program("console"), "");
  EXPECT_NE(ScreenText().find("Hello!"), std::string::npos);
  pc::dos::Exec(Program("bios"), "");
  EXPECT_EQ(pc::BiosVideoMode(), 0x13);
  EXPECT_EQ(pc::Video().graphics[0], 5) << "A000h is the adapter's memory";
}

TEST_F(Child, AnUnprovidedCallEndsTheChildWithItsName) {
  test::SimPc machine;
  testing::internal::CaptureStderr();
  const pc::dos::ExecResult result = pc::dos::Exec(Program("unsupported"), "");
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result.exit_code, 0xFF) << "ended before its own exit";
  EXPECT_NE(ScreenText().find("Unsupported call: int 21h AH=5Fh"), std::string::npos) << ScreenText();
  EXPECT_NE(errors.find("Unsupported call: int 21h AH=5Fh"), std::string::npos) << errors;
}

TEST_F(Child, CtrlBreakEndsAChildThatNeverEnds) {
  test::SimPc machine({}, 20 * test::kSecond);
  machine.Script("wait 2s\nkey Break\n");
  const pc::dos::ExecResult result = pc::dos::Exec(Program("endless"), "");
  EXPECT_EQ(result.how, 1);
  EXPECT_GE(pc::NowNs(), 2 * test::kSecond);
  EXPECT_NE(ScreenText().find("^C"), std::string::npos);
}

// Programs that never end by themselves, each keeping interrupts or the
// keyboard from the magazine its own way: Ctrl+Break still ends them at once.
TEST_F(Child, CtrlBreakEndsEveryHostileChild) {
  for (const char* program : {"endless", "cli_loop", "own_keyboard", "stuck_timer", "endless_string"}) {
    test::SimPc machine({}, 20 * test::kSecond);
    machine.Script("wait 1s\nkey Break\n");
    pc::dos::ExecResult result;
    EXPECT_NO_THROW(result = pc::dos::Exec(Program(program), "")) << program << " did not end";
    EXPECT_EQ(result.how, 1) << program;
    EXPECT_LT(pc::NowNs(), 2 * test::kSecond) << program;
  }
}

TEST_F(Child, AStopRequestEndsAHostileChild) {
  for (const char* program : {"cli_loop", "own_keyboard", "stuck_timer", "endless_string"}) {
    test::SimPc machine({}, test::kSecond);  // then the sim asks the machine to stop
    EXPECT_ANY_THROW(pc::dos::Exec(Program(program), "")) << program;
    EXPECT_LT(pc::NowNs(), 2 * test::kSecond) << program;
  }
}

// Time passes per instruction: a port poll sees the retrace at its rate.
TEST_F(Child, SeventyRetracesTakeOneSecond) {
  test::SimPc machine;
  const int64_t start = pc::NowNs();
  EXPECT_EQ(pc::dos::Exec(Program("retrace"), "").exit_code, 0);
  const int64_t took = pc::NowNs() - start;
  EXPECT_GE(took, 69 * pc::kFrameNs);
  EXPECT_LE(took, 70 * pc::kFrameNs + test::kMs);
}

// A timer interrupt reaches the child at the instruction where it falls
// due, not where a run of instructions happens to end.
TEST_F(Child, TimerInterruptsComeAtTheirOwnInstruction) {
  test::SimPc machine;
  const pc::dos::ExecResult result = pc::dos::Exec(Program("tick_spacing"), "");
  EXPECT_EQ(result.how, 0);
  EXPECT_LE(result.exit_code, 2) << "loop turns between ticks vary by this much";
}

// Dividing by zero, or beyond the quotient's range, ends the child through
// int 00h as DOS's handler does; the host's own division never sees it.
TEST_F(Child, ADivideFaultEndsTheChild) {
  for (const char* tail : {"0", "1", "2", "3"}) {
    test::SimPc machine;
    const pc::dos::ExecResult result = pc::dos::Exec(Program("divide"), tail);
    EXPECT_EQ(result.exit_code, 0xFF) << tail;
    EXPECT_NE(ScreenText().find("Divide overflow"), std::string::npos) << tail;
  }
}

TEST_F(Child, AProgramThatCannotBeReadIsNotStarted) {
  test::SimPc machine;
  EXPECT_EQ(pc::dos::Exec("missing.exe", "").error, 2);
}

}  // namespace
