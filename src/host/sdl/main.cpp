// zulander: the magazine in an SDL window.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/sdl/options.h"
#include "host/sdl/sdl_backend.h"
#include "host/sdl/window_state.h"
#include "pc/clock.h"
#include "pc/runtime.h"
#include "shell/main_program.h"

namespace {

constexpr int kScaleWidth = 720, kScaleHeight = 540;

std::string OwnPath(const char* argv0) {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n > 0) return std::string(path, static_cast<size_t>(n));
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
  const std::vector<std::string_view> args(argv + (argc > 0), argv + argc);
  const host::sdl::ParsedOptions parsed = host::sdl::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "zulander: %s\n%s", parsed.error.c_str(), host::sdl::UsageText());
    return host::sdl::kUsageExitCode;
  }
  const host::sdl::Options& options = parsed.options;
  if (options.help) {
    std::fputs(host::sdl::UsageText(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("zulander " ZUL_VERSION);
    return 0;
  }

  pc::Config config;
  config.program_path = OwnPath(argv[0]);
  if (!options.printer.empty()) config.printer_path = options.printer;
  const std::string state_path =
      host::sdl::WindowStatePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  host::SdlBackend backend(WindowToOpen(options, host::sdl::LoadWindowState(state_path)),
                           options.mute);
  pc::Boot(config, backend);
  pc::InstallStopSignals();
  const int code = pc::RunProgram(shell::Main);
  backend.Finish();
  if (backend.HasDisplay()) host::sdl::SaveWindowState(state_path, backend.WindowStateNow());
  return code;
}
