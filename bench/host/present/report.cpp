// The bench's table.
#include "report.h"

#include <algorithm>
#include <string>

#include "bench_support.h"

namespace present_bench {
namespace {

// A figure's goal at one window size; true where it has none.
using GoalMet = bool (*)(double value, WindowSize size);

// One line of the table: `value` points at a Figures member, so this single table drives every
// row; `goal` is the text printed, and `met`, when null, means no goal and no star.
struct Row {
  const char* label;
  double Figures::*value;
  double scale;  // shown as value * scale
  int decimals;
  const char* goal;
  GoalMet met;
};

bool AtMost1(double v, WindowSize) { return v <= 1; }
bool AtMost10(double v, WindowSize) { return v <= 10; }
bool AtMost30(double v, WindowSize) { return v <= 30; }
bool AtMost50(double v, WindowSize) { return v <= 50; }
bool AtMost1_2(double v, WindowSize) { return v <= 1.2; }
bool AtMost1_5(double v, WindowSize) { return v <= 1.5; }
bool NoneMissed(double v, WindowSize) { return v == 0; }
bool Near70(double v, WindowSize) { return v >= 69 && v <= 71; }
// The scroll CPU goal applies only at 960x720 and 1920x1080; at any other size it passes.
bool ScrollCpu(double v, WindowSize s) {
  if (s.width == 960 && s.height == 720) return v <= 8;
  if (s.width == 1920 && s.height == 1080) return v <= 15;
  return true;
}

// The three ms rows reuse the frame figures scaled by kFrameMs (about 14.27 ms), so a median of
// 1.2 frames shows as about 17.1 ms; their goals stay on the frame rows.
constexpr Row kRows[] = {
    {"first picture (ms)", &Figures::first_picture_ms, 1, 0, "<= 50", AtMost50},
    {"CPU, title picture turning (%)", &Figures::title_cpu_percent, 1, 1, "<= 10", AtMost10},
    {"CPU, still menu with music (%)", &Figures::rest_cpu_percent, 1, 2, "<= 1", AtMost1},
    {"window updates, still menu (/s)", &Figures::rest_updates_per_s, 1, 1, "", nullptr},
    {"VmHWM in the menu (MiB)", &Figures::menu_peak_mb, 1, 1, "<= 30", AtMost30},
    {"VmHWM at the end (MiB)", &Figures::end_peak_mb, 1, 1, "", nullptr},
    {"key to picture, median (frames)", &Figures::latency_median_frames, 1, 2, "<= 1.2", AtMost1_2},
    {"key to picture, 90th pct (frames)", &Figures::latency_p90_frames, 1, 2, "", nullptr},
    {"key to picture, max (frames)", &Figures::latency_max_frames, 1, 2, "", nullptr},
    {"key to picture, median (ms)", &Figures::latency_median_frames, kFrameMs, 1, "", nullptr},
    {"key to picture, 90th pct (ms)", &Figures::latency_p90_frames, kFrameMs, 1, "", nullptr},
    {"key to picture, max (ms)", &Figures::latency_max_frames, kFrameMs, 1, "", nullptr},
    {"presses with no change in 1 s", &Figures::latency_missed, 1, 0, "0", NoneMissed},
    {"bench: one look at the pixels (ms)", &Figures::poll_ms, 1, 2, "", nullptr},
    {"CPU, holding Down in an article (%)", &Figures::scroll_cpu_percent, 1, 1,
     "<= 8 at 960x720, <= 15 at 1920x1080", ScrollCpu},
    {"frames/s, holding Down", &Figures::scroll_fps, 1, 1, "70 +/- 1", Near70},
    {"longest gap, holding Down (frames)", &Figures::scroll_gap_frames, 1, 2, "<= 1.5", AtMost1_5},
};

// Fixed decimals: Number(3.14159, 2) gives "3.14".
std::string Number(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// "min-max" over the runs, or the one value; a star when a run missed the goal.
std::string Cell(const Row& row, WindowSize size, const std::vector<Figures>& runs) {
  // lo and hi start from run 0; with no runs the cell is "0".
  double lo = 0, hi = 0;
  bool missed = false;
  for (size_t i = 0; i < runs.size(); ++i) {
    const double v = runs[i].*row.value * row.scale;
    lo = i == 0 ? v : std::min(lo, v);
    hi = i == 0 ? v : std::max(hi, v);
    // The goal is tested on the unscaled value, in the figure's own unit.
    missed = missed || (row.met && !row.met(runs[i].*row.value, size));
  }
  std::string cell = Number(lo, row.decimals);
  // The strings are compared after formatting, so values equal at the shown precision print once:
  // 12.31 and 12.34 at one decimal give "12.3", while 12.3 and 12.8 give "12.3-12.8".
  if (Number(hi, row.decimals) != cell) cell += "-" + Number(hi, row.decimals);
  return missed ? cell + " *" : cell;
}

}  // namespace

void PrintReport(std::FILE* out, const std::vector<WindowSize>& sizes,
                 const std::vector<std::vector<Figures>>& runs) {
  // Labels take 37 columns and each size 15, so the goal lines up at the end.
  std::fprintf(out, "%-37s", "window");
  for (const WindowSize& s : sizes)
    std::fprintf(out, " %-15s", (std::to_string(s.width) + "x" + std::to_string(s.height)).c_str());
  std::fprintf(out, " goal\n");
  for (const Row& row : kRows) {
    std::fprintf(out, "%-37s", row.label);
    // runs must hold one entry for each size, in the same order.
    for (size_t i = 0; i < sizes.size(); ++i)
      std::fprintf(out, " %-15s", Cell(row, sizes[i], runs[i]).c_str());
    std::fprintf(out, " %s\n", row.goal);
  }
  // The count comes from the first size; main gives every size the same number of runs.
  std::fprintf(out, "(ranges over %zu run(s); * a run missed the goal)\n", runs.empty() ? 0 : runs[0].size());
}

}  // namespace present_bench
