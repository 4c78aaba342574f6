// zulander: the magazine in an SDL window.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "host/printer/printer.h"
#include "host/sdl/sdl_backend.h"
#include "pc/clock.h"
#include "pc/runtime.h"
#include "shell/main_program.h"

namespace {

constexpr int kUsageExitCode = 2;

std::string OwnPath(const char* argv0) {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n > 0) return std::string(path, static_cast<size_t>(n));
  return argv0 ? argv0 : "";
}

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: zulander [--printer DEST]\n"
               "%s"
               "                   without either, the default CUPS destination\n",
               host::kPrinterHelp);
}

}  // namespace

int main(int argc, char** argv) {
  std::string printer;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    }
    if (arg == "--printer" && i + 1 < argc) {
      printer = argv[++i];
    } else {
      std::fprintf(stderr, "zulander: unknown option or missing value: %s\n", arg.c_str());
      Usage(stderr);
      return kUsageExitCode;
    }
  }

  pc::Config config;
  config.program_path = OwnPath(argv[0]);
  const std::unique_ptr<pc::PrinterSink> sink = host::OpenPrinter(printer, true);
  config.printer = sink.get();
  host::SdlBackend backend;
  pc::Boot(config, backend);
  pc::InstallStopSignals();
  const int code = pc::RunProgram(shell::Main);
  backend.Finish();
  return code;
}
