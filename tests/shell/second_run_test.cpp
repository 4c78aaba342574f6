// The program run twice in one process: the second run starts from the
// modules' start states, as the first did, whatever the first changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "host/capture.h"
#include "host/posix/host_files.h"
#include "host/posix/host_output.h"
#include "host/sim/script.h"
#include "host/sim/sim_backend.h"
#include "pc/clock.h"
#include "pc/runtime.h"
#include "shell/main_program.h"
#include "support/directory.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Past the title with a click, into the music box, where every setting
// changes; then out of the magazine. A run that started from these settings
// would show other shots and end at another time.
constexpr char kScript[] = R"(wait 2s
mouse click left
until "READERS' CORNER" 20s
key C
key Enter
until "Now playing" 10s
shot opened
key Left
wait 300ms
key Down
key Right
wait 300ms
key Down
key Right
wait 1s
shot changed
key Esc
until "READERS' CORNER" 10s
key Esc
wait 3s
key Enter
wait 2s
)";

struct Outcome {
  int exit_code = -1;
  bool script_failed = true;
  int64_t end_ns = 0;
  std::map<std::string, std::string> shots;  // file name, bytes; "final" the last screen
};

class SecondRun : public test::ScratchDirTest {
 protected:
  Outcome RunOnce(const std::string& name) {
    const fs::path out = dir_ / name;
    fs::create_directories(out);
    std::string error;
    auto commands = host::sim::ParseScript(kScript, error);
    EXPECT_TRUE(commands) << error;
    host::sim::SimBackend backend(120'000'000'000);
    backend.SetScript(std::make_unique<host::sim::ScriptRunner>(std::move(*commands), out.string()));
    host::posix::PosixFiles files;
    host::posix::PosixConsole console;
    pc::Config config;
    config.program_path = std::string(ZUL_BUILD_DIR) + "/data/content/region.bin";
    config.files = &files;
    config.console = &console;
    pc::Boot(config, backend);

    Outcome run;
    run.exit_code = pc::RunProgram(shell::Main);
    run.end_ns = pc::NowNs();
    backend.ProgramEnded();
    run.script_failed = backend.ScriptFailed();
    run.shots = test::Files(out);
    run.shots["final"] = host::VisibleText();
    return run;
  }
};

TEST_F(SecondRun, ShowsWhatTheFirstShowed) {
  const Outcome first = RunOnce("first");
  ASSERT_EQ(first.exit_code, 0);
  ASSERT_FALSE(first.script_failed);
  ASSERT_TRUE(first.shots.contains("changed.bin"));
  ASSERT_NE(first.shots.at("opened.bin"), first.shots.at("changed.bin"));

  const Outcome second = RunOnce("second");
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_FALSE(second.script_failed);
  EXPECT_EQ(second.end_ns, first.end_ns);
  for (const auto& [name, bytes] : first.shots) {
    EXPECT_TRUE(second.shots.contains(name) && second.shots.at(name) == bytes) << name << " differs";
  }
}

}  // namespace
