// zulander: the magazine in an SDL window.
#include <unistd.h>

#include <string>

#include "host/posix/host_files.h"
#include "host/posix/host_signals.h"
#include "host/sdl/sdl_backend.h"
#include "pc/clock.h"
#include "pc/runtime.h"
#include "shell/main_program.h"

namespace {

// The program's own file is the running executable itself: /proc/self/exe
// opens it even when another file has been renamed over its path since.
std::string OwnPath(const char* argv0) {
  constexpr char kSelf[] = "/proc/self/exe";
  if (::access(kSelf, R_OK) == 0) return kSelf;
  return argv0 ? argv0 : "";
}

}  // namespace

int main(int /*argc*/, char** argv) {
  // Before anything opens a file: no file may become standard output.
  host::posix::OpenStandardDescriptors();
  host::posix::InstallStopSignals();
  pc::Config config;
  config.program_path = OwnPath(argv[0]);
  host::SdlBackend backend;
  pc::Boot(config, backend);
  // A signal that came while SDL started is passed on here.
  host::posix::SetStopHandler(pc::RequestStop);
  const int code = pc::RunProgram(shell::Main);
  backend.Finish();
  return code;
}
