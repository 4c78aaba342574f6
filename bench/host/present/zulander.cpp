// One run of `zulander` for the bench.
#include "zulander.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "bench_support.h"

namespace present_bench {

Zulander::Zulander(const std::string& exe, const std::string& display, int width, int height,
                   const std::filesystem::path& dir)
    : stderr_path_(dir / "stderr.txt") {
  test::Child::Options options;
  options.cwd = dir;
  options.env = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                 "XDG_CONFIG_HOME=" + (dir / "config").string(),
                 // A sanitizer build: the GL libraries keep blocks the leak check cannot trace.
                 "ASAN_OPTIONS=detect_leaks=0"};
  const int err = open(stderr_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (err < 0) throw SetupError("cannot write " + stderr_path_.string());
  options.std_fds[1] = options.std_fds[2] = err;
  started_ns_ = NowNs();
  child_ = std::make_unique<test::Child>(
      std::vector<std::string>{exe, "--window", std::to_string(width) + "x" + std::to_string(height)},
      options);
  close(err);
}

void Zulander::CheckRunning() {
  if (!child_->Exited()) return;
  std::string last, line;
  std::istringstream text(ErrorText());
  while (std::getline(text, line))
    if (!line.empty()) last = line;
  throw SetupError("zulander ended early (exit code " +
                   std::to_string(child_->Wait(std::chrono::seconds(0))) + ")" +
                   (last.empty() ? "" : ": " + last));
}

// SIGTERM, so that it ends through its exit steps; SIGKILL after 10 s.
void Zulander::Stop() {
  if (child_->Exited()) return;
  kill(child_->pid(), SIGTERM);
  child_->Wait(std::chrono::seconds(10));
}

double Zulander::CpuSeconds() const {
  std::ifstream in("/proc/" + std::to_string(child_->pid()) + "/stat");
  std::string text;
  std::getline(in, text);
  // The fields after the command name, which may hold spaces: state is
  // field 3, utime and stime fields 14 and 15.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string skip;
  for (int field = 3; field < 14; ++field) fields >> skip;
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Zulander::PeakMemoryMb() const {
  std::ifstream in("/proc/" + std::to_string(child_->pid()) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
  return 0;
}

std::string Zulander::ErrorText() const {
  std::ifstream in(stderr_path_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace present_bench
