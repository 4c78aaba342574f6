// zulander: the magazine in an SDL window.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/posix/host_files.h"
#include "host/posix/host_signals.h"
#include "host/printer/printer.h"
#include "host/sdl/sdl_backend.h"
#include "pc/clock.h"
#include "pc/runtime.h"
#include "shell/main_program.h"

namespace {

constexpr int kUsageExitCode = 2;

// The program's own file is the running executable itself: /proc/self/exe
// opens it even when another file has been renamed over its path since.
std::string OwnPath(const char* argv0) {
  constexpr char kSelf[] = "/proc/self/exe";
  if (::access(kSelf, R_OK) == 0) return kSelf;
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
  // Before anything opens a file: no file may become standard output.
  host::posix::OpenStandardDescriptors();
  host::posix::InstallStopSignals();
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
  // A signal that came while SDL started is passed on here.
  host::posix::SetStopHandler(pc::RequestStop);
  const int code = pc::RunProgram(shell::Main);
  backend.Finish();
  return code;
}
