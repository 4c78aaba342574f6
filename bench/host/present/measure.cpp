// One run of `zulander` in a window of one size.
#include "measure.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench_support.h"
#include "zulander.h"

namespace present_bench {
namespace {

constexpr char kWindowName[] = "Zulander magazine";
constexpr int kPresses = 30;
constexpr int64_t kSpan = 10 * kSecond;  // of each CPU and frame count
// Damage events closer together than this are parts of one picture update.
constexpr int64_t kSameUpdate = 4 * kMs;

// The start times of the picture updates among `events`.
std::vector<int64_t> Updates(const std::vector<int64_t>& events) {
  std::vector<int64_t> starts;
  int64_t last = 0;
  for (int64_t t : events) {
    if (starts.empty() || t - last > kSameUpdate) starts.push_back(t);
    last = t;
  }
  return starts;
}

double Frames(int64_t ns) { return static_cast<double>(ns) / 1e6 / kFrameMs; }

// The value below which `fraction` of `sorted` lies (nearest rank).
double Percentile(const std::vector<double>& sorted, double fraction) {
  const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

class WindowRun {
 public:
  WindowRun(Zulander& zulander, XWindow& x) : zulander_(zulander), x_(x) {}

  // Polls every millisecond for the window, then for a pixel in it that
  // is not black.
  double FirstPictureMs(WindowSize size) {
    const int64_t give_up = zulander_.started_ns() + 30 * kSecond;
    bool found = false;
    for (int64_t t = NowNs(); t < give_up; SleepUntil(t += kMs)) {
      zulander_.CheckRunning();
      if (!found && (found = x_.Find(kWindowName)) &&
          (x_.width() != size.width || x_.height() != size.height))
        throw SetupError("the window is " + std::to_string(x_.width()) + "x" + std::to_string(x_.height()) +
                         ", not the size asked for");
      const int64_t looked = NowNs();
      if (!found) continue;
      // SDL may replace its first window with another of the same name.
      if (!x_.Grab()) found = false;
      if (found && x_.AnyLit()) return static_cast<double>(looked - zulander_.started_ns()) / 1e6;
    }
    throw SetupError(found ? "the window stayed black"
                           : std::string("no window named \"") + kWindowName + "\"");
  }

  // The program's user and system time as % of one core, from now until
  // `until_ns`, while `meanwhile(until_ns)` runs.
  template <typename F>
  double CpuPercent(int64_t until_ns, F meanwhile) {
    zulander_.CheckRunning();
    const double cpu = zulander_.CpuSeconds();
    const int64_t from = NowNs();
    meanwhile(until_ns);
    zulander_.CheckRunning();
    return 100 * (zulander_.CpuSeconds() - cpu) / (static_cast<double>(NowNs() - from) / 1e9);
  }

  double CpuPercentAsleep(int64_t until_ns) { return CpuPercent(until_ns, SleepUntil); }

  // The program's CPU % until `until_ns`; `updates` gets the times of the
  // window's picture updates meanwhile.
  double CpuPercentCounting(int64_t until_ns, std::vector<int64_t>& updates) {
    std::vector<int64_t> events;
    x_.DropUpdates();
    const double percent = CpuPercent(until_ns, [&](int64_t until) {
      for (int64_t t; (t = x_.NextUpdate(until)) >= 0;) events.push_back(t);
    });
    updates = Updates(events);
    return percent;
  }

  // Waits at least `at_least_ns`, then until the window has not been drawn
  // to for a second (fades are over), or 15 s have passed.
  void WaitForStill(int64_t at_least_ns) {
    SleepUntil(NowNs() + at_least_ns);
    const int64_t give_up = NowNs() + 15 * kSecond;
    while (x_.NextUpdate(NowNs() + kSecond) >= 0 && NowNs() < give_up) zulander_.CheckRunning();
    zulander_.CheckRunning();
  }

  void CheckMusicPlays() {
    const std::string text = zulander_.ErrorText();
    const size_t at = text.find("music is off");
    if (at == std::string::npos) return;
    const size_t start = text.rfind('\n', at);
    const size_t start_of_line = start == std::string::npos ? 0 : start + 1;
    throw SetupError("zulander says: " + text.substr(start_of_line, text.find('\n', at) - start_of_line));
  }

  // Presses Down at random moments, 150 to 400 ms apart, and takes the
  // time from each press to the first update that changed the picture.
  void MeasureLatency(std::mt19937& random, Figures& f) {
    std::uniform_int_distribution<int> apart_ms(150, 400);
    std::vector<double> latencies;
    int64_t polling = 0;
    int polls = 0;
    int64_t pressed = NowNs();
    for (int i = 0; i < kPresses; ++i) {
      SleepUntil(pressed + apart_ms(random) * kMs);
      zulander_.CheckRunning();
      x_.DropUpdates();
      if (!x_.Grab()) throw SetupError("cannot read the window's pixels");
      const std::vector<uint8_t> before = x_.Pixels();
      pressed = NowNs();
      x_.Tap(XK_Down);
      const int64_t give_up = pressed + kSecond;
      for (int64_t t; (t = x_.NextUpdate(give_up)) >= 0;) {
        const int64_t from = NowNs();
        const bool changed = x_.Grab() && x_.Differs(before);
        polling += NowNs() - from;
        ++polls;
        if (changed) {
          latencies.push_back(Frames(t - pressed));
          break;
        }
      }
    }
    f.latency_missed = kPresses - static_cast<double>(latencies.size());
    f.poll_ms = polls ? static_cast<double>(polling) / 1e6 / polls : 0;
    if (latencies.empty()) throw SetupError("Down in the top menu never changed the picture");
    std::sort(latencies.begin(), latencies.end());
    f.latency_median_frames = Percentile(latencies, 0.5);
    f.latency_p90_frames = Percentile(latencies, 0.9);
    f.latency_max_frames = latencies.back();
  }

  // Holds Down for the span, after half a second to get going.
  void MeasureScrolling(Figures& f) {
    x_.Key(XK_Down, true);
    SleepUntil(NowNs() + kSecond / 2);
    std::vector<int64_t> updates;
    const int64_t from = NowNs(), until = from + kSpan;
    f.scroll_cpu_percent = CpuPercentCounting(until, updates);
    x_.Key(XK_Down, false);
    if (updates.empty()) throw SetupError("holding Down in the article changed nothing");
    f.scroll_fps = static_cast<double>(updates.size()) / (static_cast<double>(until - from) / 1e9);
    int64_t gap = std::max(updates.front() - from, until - updates.back());
    for (size_t i = 1; i < updates.size(); ++i) gap = std::max(gap, updates[i] - updates[i - 1]);
    f.scroll_gap_frames = Frames(gap);
  }

 private:
  Zulander& zulander_;
  XWindow& x_;
};

}  // namespace

Figures MeasureWindow(const std::string& zulander_path, const std::string& display, XWindow& x,
                      WindowSize size, const std::filesystem::path& dir, std::mt19937& random) {
  Figures f;
  Zulander zulander(zulander_path, display, size.width, size.height, dir);
  WindowRun run(zulander, x);
  f.first_picture_ms = run.FirstPictureMs(size);

  // The title picture turns for ten seconds; a key ends it.
  SleepUntil(zulander.started_ns() + 3 * kSecond / 2);
  f.title_cpu_percent = run.CpuPercentAsleep(zulander.started_ns() + 17 * kSecond / 2);
  x.Tap(XK_space);
  run.WaitForStill(3 * kSecond);
  run.CheckMusicPlays();

  f.menu_peak_mb = zulander.PeakMemoryMb();
  std::vector<int64_t> updates;
  f.rest_cpu_percent = run.CpuPercentCounting(NowNs() + kSpan, updates);
  f.rest_updates_per_s = static_cast<double>(updates.size()) / (static_cast<double>(kSpan) / 1e9);
  run.MeasureLatency(random, f);

  // The third item of the top menu, then its first item: the longest article.
  x.Tap(XK_3);
  SleepUntil(NowNs() + kSecond * 3 / 10);
  x.Tap(XK_Return);
  run.WaitForStill(kSecond);
  x.Tap(XK_Return);
  run.WaitForStill(kSecond);
  run.MeasureScrolling(f);
  f.end_peak_mb = zulander.PeakMemoryMb();
  zulander.Stop();
  return f;
}

}  // namespace present_bench
