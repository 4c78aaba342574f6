// zulander: the magazine in an SDL window.
#include <unistd.h>

#include <climits>
#include <string>

#include "host/sdl/sdl_backend.h"
#include "pc/clock.h"
#include "pc/runtime.h"
#include "shell/main_program.h"

namespace {

std::string OwnPath(const char* argv0) {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n > 0) return std::string(path, static_cast<size_t>(n));
  return argv0 ? argv0 : "";
}

}  // namespace

int main(int /*argc*/, char** argv) {
  pc::Config config;
  config.program_path = OwnPath(argv[0]);
  host::SdlBackend backend;
  pc::Boot(config, backend);
  pc::InstallStopSignals();
  const int code = pc::RunProgram(shell::Main);
  backend.Finish();
  return code;
}
