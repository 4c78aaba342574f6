// What every part of the presentation bench shares: its one kind of failure
// and its clock.
#pragma once

#include <time.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace present_bench {

// A run that could not be set up or went wrong on the way: one line, exit 2.
struct SetupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr int64_t kMs = 1'000'000;  // nanoseconds
constexpr int64_t kSecond = 1000 * kMs;
constexpr double kFrameMs = 1000.0 / 70.086;  // one frame of the text mode

inline int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * kSecond + t.tv_nsec;
}

inline void SleepUntil(int64_t t_ns) {
  timespec t{static_cast<time_t>(t_ns / kSecond), static_cast<long>(t_ns % kSecond)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {}
}

}  // namespace present_bench
