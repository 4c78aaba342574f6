// zulander: the magazine in an SDL window.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/posix/child_drive.h"
#include "host/posix/host_files.h"
#include "host/posix/host_output.h"
#include "host/posix/host_signals.h"
#include "host/printer/printer.h"
#include "host/sdl/options.h"
#include "host/sdl/sdl_backend.h"
#include "host/sdl/window_state.h"
#include "pc/clock.h"
#include "pc/runtime.h"
#include "shell/main_program.h"

namespace {

constexpr int kScaleWidth = 720, kScaleHeight = 540;

// The program's own file is the running executable itself: /proc/self/exe
// opens it even when another file has been renamed over its path since.
std::string OwnPath(const char* argv0) {
  constexpr char kSelf[] = "/proc/self/exe";
  if (::access(kSelf, R_OK) == 0) return kSelf;
  return argv0 ? argv0 : "";
}

// The command line's size and full screen win over the remembered ones.
host::sdl::WindowState WindowToOpen(const host::sdl::Options& o,
                                    const std::optional<host::sdl::WindowState>& remembered) {
  host::sdl::WindowState w;
  if (o.scale) {
    w.width = kScaleWidth * o.scale;
    w.height = kScaleHeight * o.scale;
  } else if (o.window_w) {
    w.width = o.window_w;
    w.height = o.window_h;
  } else if (remembered) {
    w = *remembered;
  }
  w.fullscreen = w.fullscreen || o.fullscreen;
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file: no file may become standard output.
  host::posix::OpenStandardDescriptors();
  host::posix::InstallStopSignals();

  const std::vector<std::string_view> args(argv + (argc > 0), argv + argc);
  const host::sdl::ParsedOptions parsed = host::sdl::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "zulander: %s\n%s", parsed.error.c_str(), host::sdl::UsageText().c_str());
    return host::sdl::kUsageExitCode;
  }
  const host::sdl::Options& options = parsed.options;
  if (options.help) {
    std::fputs(host::sdl::UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("zulander " ZUL_VERSION);
    return 0;
  }

  pc::Config config;
  config.program_path = OwnPath(argv[0]);
  const std::unique_ptr<pc::PrinterSink> sink = host::OpenPrinter(options.printer, true);
  config.printer = sink.get();
  host::posix::PosixFiles files;
  config.files = &files;
  // The child's drive C:, kept between runs; without one it has no disk.
  const std::string drive = host::posix::ChildDrivePath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (host::posix::MakePrivateDirectory(drive)) {
    config.child_drive = drive;
  } else {
    std::fprintf(stderr, "zulander: no drive for the magazine's DOS program: cannot create %s\n",
                 drive.empty() ? "$XDG_DATA_HOME/zulander/c" : drive.c_str());
  }
  host::posix::PosixConsole console;
  config.console = &console;
  const std::string state_path =
      host::sdl::WindowStatePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  host::sdl::SdlBackend backend(WindowToOpen(options, host::sdl::LoadWindowState(state_path)), options.mute,
                                options.gpu);
  pc::Boot(config, backend);
  // A signal that came while SDL started is passed on here.
  host::posix::SetStopHandler(pc::RequestStop);
  const int code = pc::RunProgram(shell::Main);
  backend.Finish();
  if (backend.HasDisplay()) host::sdl::SaveWindowState(state_path, backend.WindowStateNow());
  return code;
}
