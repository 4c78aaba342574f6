// A fresh emulated PC on the sim back end, with the program's modules at
// their start state, for tests that drive the emulated PC directly. The
// host's files and console stand behind it unless the config names others.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/posix/host_files.h"
#include "host/posix/host_output.h"
#include "host/sim/script.h"
#include "host/sim/sim_backend.h"
#include "pc/clock.h"
#include "shell/main_program.h"

namespace test {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kSecond = 1'000'000'000;

class SimPc {
 public:
  explicit SimPc(pc::Config config = {}, int64_t max_time_ns = 600 * kSecond) : backend(max_time_ns) {
    shell::ResetModules();
    if (config.files == nullptr) config.files = &files_;
    if (config.console == nullptr) config.console = &console_;
    pc::Boot(config, backend);
  }

  // Input from now on, in the sim's script language.
  void Script(const std::string& text) {
    std::string error;
    auto commands = host::sim::ParseScript(text, error);
    ASSERT_TRUE(commands) << error;
    backend.SetScript(std::make_unique<host::sim::ScriptRunner>(std::move(*commands), "."));
  }

  host::sim::SimBackend backend;

 private:
  host::posix::PosixFiles files_;
  host::posix::PosixConsole console_;
};

}  // namespace test
