// What the window of `zulander` costs: runs the real program on a private
// Xvfb in windows of a few sizes and prints a table of its start time, CPU,
// memory, key-to-picture latency and the smoothness of a held scroll.
//
//   host_present_bench ZULANDER [RUNS (1)] [WxH ...]
//
// Exit 0 when it ran, whether or not the goals were met; 2 when it could
// not be set up.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "measure.h"
#include "report.h"
#include "support/xvfb.h"
#include "x_window.h"

namespace fs = std::filesystem;
using namespace present_bench;

namespace {

// Depth 24, which XWindow::Find needs for 32-bit pixels; the size is the bound ParseSize enforces.
constexpr char kScreen[] = "1920x1080x24";

// The 1, 5 and 15 minute averages; if the file cannot be read, the strings stay empty and the
// result is two spaces.
std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// "960x720" passes; "0x480" and "2560x1440" fail, because each side must be positive and fit the
// Xvfb screen.
bool ParseSize(const std::string& text, WindowSize& size) {
  return std::sscanf(text.c_str(), "%dx%d", &size.width, &size.height) == 2 && size.width > 0 &&
         size.height > 0 && size.width <= 1920 && size.height <= 1080;
}

// Within each round every size is run once, so the runs of one size are spread over the whole
// bench and do not follow one another; each run gets its own folder under `dir`.
int Run(const std::string& zulander, int runs, const std::vector<WindowSize>& sizes, const fs::path& dir) {
  const std::string load_before = LoadAverage();
  const test::Xvfb xvfb(kScreen);
  // An empty display name is how the Xvfb helper reports that it did not start.
  if (xvfb.display().empty())
    throw SetupError("Xvfb did not start (" + xvfb.problem() + "); is it installed?");
  XWindow x(xvfb.display());
  std::mt19937 random(std::random_device{}());
  // figures[i] gets one Figures per run of sizes[i], the shape PrintReport expects.
  std::vector<std::vector<Figures>> figures(sizes.size());
  for (int run = 1; run <= runs; ++run) {
    for (size_t i = 0; i < sizes.size(); ++i) {
      const std::string name = std::to_string(sizes[i].width) + "x" + std::to_string(sizes[i].height);
      std::fprintf(stderr, "run %d of %d: %s\n", run, runs, name.c_str());
      const fs::path run_dir = dir / (name + "-" + std::to_string(run));
      fs::create_directories(run_dir);
      figures[i].push_back(MeasureWindow(zulander, xvfb.display(), x, sizes[i], run_dir, random));
    }
  }
  // The load before and after is printed so that a busy machine shows beside the figures.
  std::printf("zulander: %s\nXvfb screen %s; load average %s before, %s after\n\n", zulander.c_str(), kScreen,
              load_before.c_str(), LoadAverage().c_str());
  PrintReport(stdout, sizes, figures);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: host_present_bench ZULANDER [RUNS (1)] [WxH ...]\n");
    return 2;
  }
  const std::string zulander = fs::absolute(argv[1]).string();
  // atoi gives 0 for text that is not a number, which the runs < 1 check below refuses.
  const int runs = argc > 2 ? std::atoi(argv[2]) : 1;
  std::vector<WindowSize> sizes;
  for (int i = 3; i < argc; ++i) {
    WindowSize size;
    if (!ParseSize(argv[i], size)) {
      std::fprintf(stderr, "host_present_bench: %s is not a window size up to 1920x1080\n", argv[i]);
      return 2;
    }
    sizes.push_back(size);
  }
  // With no sizes given, three are measured.
  if (sizes.empty()) sizes = {{640, 480}, {960, 720}, {1920, 1080}};
  if (runs < 1 || access(zulander.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "host_present_bench: %s\n",
                 runs < 1 ? "RUNS is a whole number from 1" : ("no executable " + zulander).c_str());
    return 2;
  }
  // mkdtemp replaces the Xs in place, so dir_template then holds the folder's path.
  char dir_template[] = "/tmp/zul_present_XXXXXX";
  if (!mkdtemp(dir_template)) {
    std::perror("host_present_bench: temporary folder");
    return 2;
  }
  // Stays 2 when Run throws SetupError; the folder is removed in either case.
  int status = 2;
  try {
    status = Run(zulander, runs, sizes, dir_template);
  } catch (const SetupError& e) { std::fprintf(stderr, "host_present_bench: %s\n", e.what()); }
  fs::remove_all(dir_template);
  return status;
}
