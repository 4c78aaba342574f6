// One run of `zulander` in a window of one size, through start, title
// picture, top menu and an article, and what it costs on the way.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "x_window.h"

namespace present_bench {

struct WindowSize {
  int width = 0, height = 0;
};

struct Figures {
  double first_picture_ms = 0;       // from the fork to the first pixel that is not black
  double title_cpu_percent = 0;      // of one core, while the title picture turns
  double rest_cpu_percent = 0;       // in the still top menu, music playing
  double rest_updates_per_s = 0;     // window updates meanwhile
  double menu_peak_mb = 0;           // VmHWM in the top menu
  double end_peak_mb = 0;            // VmHWM after the scrolling
  double latency_median_frames = 0;  // key press to changed picture
  double latency_p90_frames = 0;
  double latency_max_frames = 0;
  double latency_missed = 0;      // presses that changed nothing within a second
  double poll_ms = 0;             // the bench's own cost of one look at the window's pixels
  double scroll_cpu_percent = 0;  // while Down is held in an article
  double scroll_fps = 0;          // window updates per second meanwhile
  double scroll_gap_frames = 0;   // the longest time without one
};

// Throws SetupError when the run cannot go on.
Figures MeasureWindow(const std::string& zulander, const std::string& display, XWindow& x, WindowSize size,
                      const std::filesystem::path& dir, std::mt19937& random);

}  // namespace present_bench
