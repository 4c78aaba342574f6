// zulander-sim: the magazine on a simulated PC, headless and deterministic.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/capture.h"
#include "host/posix/child_drive.h"
#include "host/posix/host_files.h"
#include "host/posix/host_output.h"
#include "host/posix/host_signals.h"
#include "host/printer/printer.h"
#include "host/sim/audition.h"
#include "host/sim/opl_log.h"
#include "host/sim/sim_backend.h"
#include "host/sim/sim_files.h"
#include "pc/clock.h"
#include "pc/opl2.h"
#include "pc/runtime.h"
#include "shell/main_program.h"

namespace {

// The script-failure exit code; ScriptRunner::Fail passes the same 125 to pc::RequestStop.
constexpr int kUsageExitCode = 2;
constexpr int kScriptExitCode = 125;
// Exit codes at or above this skip the end-of-program script check at the end of main.
constexpr int kFirstSignalExitCode = 129;
// A RAD file opens with this 16-byte signature and then a version byte at offset 16, so the tune
// body starts at offset 17.
constexpr char kRadSignature[] = "RAD by REALiTY!!";
constexpr uint8_t kRadVersion = 0x10;

// Filled by Parse. max_time_s defaults to 600 s of machine time, and seconds (the --rad length)
// defaults to 60.
struct Options {
  pc::Config config;
  host::sim::DiskFaults faults;
  std::string script, out_dir, wav, opl_log, rad, printer, drive;
  double max_time_s = 600;
  int seconds = 60;
};

// Prints the problem and the usage text to stderr and returns 2, so callers can write `return
// Usage(...)`.
int Usage(const char* problem) {
  std::fprintf(stderr,
               "zulander-sim: %s\n"
               "usage: zulander-sim [--exe PATH] [--script FILE] [--out DIR] [--wav FILE]\n"
               "                    [--opl-log FILE] [--printer DEST] [--drive DIR] [--no-vga]\n"
               "                    [--no-mouse] [--no-opl] [--cpu 286] [--dos-memory KB]\n"
               "                    [--max-time SECONDS]"
               " [--disk-free BYTES] [--read-only-dir] [--fail-sync]\n"
               "       zulander-sim --rad FILE.rad [--seconds S] [--wav FILE] [--opl-log FILE]\n"
               "%s"
               "  --drive DIR      the child program's drive C: (made if missing, kept);\n"
               "                   without it, a fresh temporary directory removed at the end\n",
               problem, host::kPrinterHelp);
  return kUsageExitCode;
}

std::string BesideMe(const char* argv0, const std::string& name) {
  char self[PATH_MAX];
  // readlink adds no terminator and returns a byte count, hence the size - 1 limit and the
  // explicit length below. When it fails (n <= 0), argv[0] is used, so the sibling is looked up
  // beside the invoked path.
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  const std::filesystem::path me = n > 0 ? std::string(self, static_cast<size_t>(n)) : argv0;
  return (me.parent_path() / name).string();
}

bool ReadFile(const std::string& path, std::string& data) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  data = s.str();
  // A file that cannot be opened leaves `in` failed, so this returns false.
  return static_cast<bool>(in);
}

bool ParseInt(const char* text, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // Rejects empty text, trailing characters and values outside lo..hi; for --cpu, "286x" and ""
  // fail while "386" passes.
  if (*text == '\0' || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// Returns 0 when parsed, else the exit code of a usage error.
int Parse(int argc, char** argv, Options& o) {
  // The default program is "zulander" in this executable's folder; --exe replaces it.
  o.config.program_path = BesideMe(argv[0], "zulander");
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Options without values are matched first. Any other option that is last on the line is
    // reported here, before value() could read past argv.
    const bool has_value = i + 1 < argc;
    // value() advances i, so the loop does not treat the consumed value as an option.
    const auto value = [&]() -> const char* { return argv[++i]; };
    if (arg == "--no-vga") o.config.display_al = o.config.display_bl = 0;  // an older BIOS
    else if (arg == "--no-mouse") o.config.mouse = false;
    else if (arg == "--no-opl") o.config.opl = false;
    else if (arg == "--read-only-dir") o.faults.read_only_dir = true;
    else if (arg == "--fail-sync") o.faults.fail_sync = true;
    else if (!has_value) return Usage(("unknown option or missing value: " + arg).c_str());
    else if (arg == "--exe") o.config.program_path = value();
    else if (arg == "--script") o.script = value();
    else if (arg == "--out") o.out_dir = value();
    else if (arg == "--wav") o.wav = value();
    else if (arg == "--opl-log") o.opl_log = value();
    else if (arg == "--printer") o.printer = value();
    else if (arg == "--drive") o.drive = value();
    else if (arg == "--rad") o.rad = value();
    else if (arg == "--cpu") {
      if (!ParseInt(value(), 86, 386, o.config.cpu)) return Usage("--cpu takes 86, 286 or 386");
    } else if (arg == "--dos-memory") {
      if (!ParseInt(value(), 0, 640, o.config.dos_memory_kb)) return Usage("--dos-memory takes 0..640 KB");
    } else if (arg == "--disk-free") {
      char* end = nullptr;
      const char* text = value();
      o.faults.free_bytes = std::strtoll(text, &end, 10);
      // Checks for empty text, trailing characters and a negative count.
      if (*text == '\0' || *end != '\0' || o.faults.free_bytes < 0) {
        return Usage("--disk-free takes a count of bytes");
      }
    } else if (arg == "--seconds") {
      if (!ParseInt(value(), 1, 86400, o.seconds)) return Usage("--seconds takes 1..86400");
    } else if (arg == "--max-time") {
      int s = 0;
      if (!ParseInt(value(), 1, 86400, s)) return Usage("--max-time takes 1..86400 seconds");
      // Parsed as a whole number but stored as a double.
      o.max_time_s = s;
    } else {
      return Usage(("unknown option " + arg).c_str());
    }
  }
  return 0;
}

// What --rad plays: the body of a RAD version 1 file, after its header.
std::vector<uint8_t> audition_body;
// Audition takes no arguments, so main hands the tune body and its length over through these
// globals before RunProgram starts it.
int audition_seconds = 0;
void Audition() { host::sim::AuditionTune(audition_body, audition_seconds); }

}  // namespace

int main(int argc, char** argv) {
  host::posix::OpenStandardDescriptors();
  host::posix::InstallStopSignals();
  Options o;
  if (const int problem = Parse(argc, argv, o)) return problem;

  // Machine time in nanoseconds; the default 600 s gives 6e11.
  int64_t max_time_ns = static_cast<int64_t>(o.max_time_s * 1e9);
  if (!o.rad.empty()) {
    std::string file;
    if (!ReadFile(o.rad, file)) return Usage(("cannot read " + o.rad).c_str());
    // Needs at least 17 bytes: the signature plus the version byte.
    if (file.size() < 17 || file.compare(0, 16, kRadSignature) != 0 ||
        static_cast<uint8_t>(file[16]) != kRadVersion) {
      return Usage((o.rad + " is not a RAD version 1 file").c_str());
    }
    audition_body.assign(file.begin() + 17, file.end());
    audition_seconds = o.seconds;
    // Replaces the time limit with the tune's length plus one second, so --seconds 60 gives 61e9
    // ns, leaving one second past the audition's own advance.
    max_time_ns = (int64_t{o.seconds} + 1) * 1'000'000'000;
  }

  // Built with the final limit, before the script and the WAV writer are attached to it.
  host::sim::SimBackend backend(max_time_ns);
  if (!o.script.empty()) {
    std::string text, error;
    if (!ReadFile(o.script, text)) return Usage(("cannot read " + o.script).c_str());
    auto commands = host::sim::ParseScript(text, error);
    if (!commands) {
      std::fprintf(stderr, "zulander-sim: %s: %s\n", o.script.c_str(), error.c_str());
      return kScriptExitCode;
    }
    backend.SetScript(
        std::make_unique<host::sim::ScriptRunner>(std::move(*commands), o.out_dir.empty() ? "." : o.out_dir));
  }
  if (!o.out_dir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(o.out_dir, error);
    // Checking is_directory catches both a failed creation and an existing path that is not a
    // folder.
    if (!std::filesystem::is_directory(o.out_dir, error))
      return Usage(("cannot create " + o.out_dir).c_str());
  }
  if (!o.wav.empty()) {
    auto wav = std::make_unique<host::WavWriter>();
    if (!wav->Open(o.wav, pc::kOplRateHz)) return Usage(("cannot write " + o.wav).c_str());
    backend.SetWav(std::move(wav));
  }

  std::unique_ptr<pc::PrinterSink> printer;
  // With --rad no printer is opened, so config.printer is null.
  if (o.rad.empty()) printer = host::OpenPrinter(o.printer, false);
  o.config.printer = printer.get();
  host::sim::SimFiles files(o.faults);
  o.config.files = &files;
  std::optional<host::posix::TemporaryDrive> temporary_drive;
  if (o.drive.empty()) {
    // temporary_drive lives in main's scope, so its directory exists for the whole run; it is only
    // constructed when no --drive is given.
    o.config.child_drive = temporary_drive.emplace().path();
  } else if (host::posix::MakePrivateDirectory(o.drive)) {
    o.config.child_drive = o.drive;
  } else {
    return Usage(("cannot create " + o.drive).c_str());
  }
  host::posix::PosixConsole console;
  o.config.console = &console;
  pc::Boot(o.config, backend);
  // The stop handler is installed only after Boot.
  host::posix::SetStopHandler(pc::RequestStop);
  if (!o.opl_log.empty() && !host::sim::OpenOplLog(o.opl_log))
    return Usage(("cannot write " + o.opl_log).c_str());
  int exit_code = pc::RunProgram(o.rad.empty() ? shell::Main : Audition);
  // The end-of-program check runs only when the run ended on its own: not timed out, no script
  // failure yet, and an exit code below 129. Any remaining command other than `wait` then fails
  // the script, and the exit code becomes 125.
  if (!backend.TimedOut() && !backend.ScriptFailed() && exit_code < kFirstSignalExitCode) {
    backend.ProgramEnded();
    if (backend.ScriptFailed()) exit_code = kScriptExitCode;
  }

  // final.txt is written whatever the outcome, including after a timeout or failure.
  if (!o.out_dir.empty()) std::ofstream(o.out_dir + "/final.txt") << host::VisibleText();
  return exit_code;
}
