// The embedded program runner: the temporary file on the child's drive in
// every situation it may meet, and the screen the magazine gets back after a
// child.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/sim/sim_files.h"
#include "machine/system.h"
#include "pc/video.h"
#include "screen/screen.h"
#include "shell/program_runner.h"
#include "support/directory.h"
#include "support/sim_pc.h"

namespace {

namespace fs = std::filesystem;

class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "cwd");
    fs::create_directories(drive_);
    previous_ = fs::current_path();
    fs::current_path(dir_ / "cwd");
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::permissions(dir_ / "cwd", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  pc::Config Drive() const {
    pc::Config config;
    config.child_drive = drive_.string();
    return config;
  }

  // Runs test program `name` through the runner, as the item actions do.
  void RunProgram(const std::string& name) {
    const std::string bytes = test::Contents(std::string(ZUL_DOS_PROGRAMS) + "/" + name + ".exe");
    ASSERT_FALSE(bytes.empty());
    buffer_.assign(bytes.begin(), bytes.end());
    buffer_.resize(65536);
    machine::state.ScreenBuffer = buffer_.data();
    shell::RunEmbeddedProgram(static_cast<int32_t>(bytes.size()));
  }

  // True when the text program ran: its 'M' is in the top left cell.
  static bool TextProgramRan() { return pc::Video().text[0] == 'M' && pc::Video().text[1] == 0x1F; }

  fs::path dir_ = fs::temp_directory_path() / ("zul-runner-" + std::to_string(::getpid()));
  fs::path drive_ = dir_ / "c";
  fs::path previous_;
  std::vector<uint8_t> buffer_;
};

TEST_F(Runner, AfterTheChildTextModeAndTheFontComeBackAsTheChildLeftThem) {
  for (const char* name : {"text", "mode13"}) {
    test::SimPc machine(Drive());
    screen::LoadFont();
    const auto font = pc::Video().font;
    RunProgram(name);
    EXPECT_EQ(pc::BiosVideoMode(), 0x03) << name;
    EXPECT_EQ(pc::Video().font, font) << name << ": the program's font";
    // Only a child that left text mode is followed by a mode set, which clears the screen.
    EXPECT_EQ(TextProgramRan(), std::string(name) == "text") << name;
    EXPECT_TRUE(fs::is_empty(drive_)) << name;
  }
}

// The program is written and run on the child's drive, never in the
// reader's folder, whose file of the same name stays as it was.
TEST_F(Runner, TheProgramRunsOnTheChildsDriveNotInTheCurrentDirectory) {
  std::ofstream(shell::kTempProgramName) << "the reader's own";
  test::SimPc machine(Drive());
  RunProgram("text");
  EXPECT_TRUE(TextProgramRan());
  EXPECT_EQ(test::Files(dir_ / "cwd"),
            (std::map<std::string, std::string>{{"zul-temp.exe", "the reader's own"}}));
  EXPECT_TRUE(fs::is_empty(drive_));
}

TEST_F(Runner, WithoutADriveNothingRuns) {
  test::SimPc machine;
  RunProgram("text");
  EXPECT_FALSE(TextProgramRan());
  EXPECT_TRUE(fs::is_empty(dir_ / "cwd"));
}

// DOS refuses to truncate a read-only file, for root too: only the runner's
// clearing of the attribute lets the file be replaced.
// The file left behind is found in any case.
TEST_F(Runner, AReadOnlyFileLeftBehindIsReplacedAndDeleted) {
  test::SimPc machine(Drive());
  const fs::path left = drive_ / "Zul-Temp.Exe";
  std::ofstream(left) << "left behind";
  fs::permissions(left, fs::perms::owner_read);
  RunProgram("text");
  EXPECT_TRUE(TextProgramRan());
  EXPECT_TRUE(fs::is_empty(drive_));
}

TEST_F(Runner, APlantedLinkIsReplacedNotFollowed) {
  test::SimPc machine(Drive());
  const fs::path target = dir_ / "precious";
  std::ofstream(target) << "keep me";
  fs::permissions(target, fs::perms::owner_read);
  fs::create_symlink(target, drive_ / "ZUL-TEMP.EXE");
  RunProgram("text");
  EXPECT_TRUE(TextProgramRan());
  EXPECT_EQ(test::Contents(target), "keep me");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::none)
      << "the target's read-only attribute stays";
  EXPECT_TRUE(fs::is_empty(drive_));
}

// The sim's read-only fault is on the current directory: the drive is made
// the current one here.
TEST_F(Runner, AFailedCreateOrWriteRunsNothingAndLeavesNoFile) {
  fs::current_path(drive_);
  const struct {
    const char* what;
    host::sim::DiskFaults faults;
  } cases[] = {
      {"read-only directory", {.read_only_dir = true}},
      {"full disk", {.free_bytes = 4}},
  };
  for (const auto& c : cases) {
    host::sim::SimFiles files(c.faults);
    pc::Config config = Drive();
    config.files = &files;
    test::SimPc machine(config);
    RunProgram("text");
    EXPECT_FALSE(TextProgramRan()) << c.what;
    EXPECT_TRUE(fs::is_empty(drive_)) << c.what;
  }
}

}  // namespace
