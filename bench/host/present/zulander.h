// One run of `zulander` for the bench: in a folder of its own, its sound on
// SDL's dummy device (which plays in real time), read through /proc.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "support/child_process.h"

namespace present_bench {

class Zulander {
 public:
  Zulander(const std::string& exe, const std::string& display, int width, int height,
           const std::filesystem::path& dir);

  int64_t started_ns() const { return started_ns_; }  // just before the fork
  // Throws SetupError when the program has ended.
  void CheckRunning();
  double CpuSeconds() const;      // user and system time so far
  double PeakMemoryMb() const;    // VmHWM
  std::string ErrorText() const;  // its standard error so far
  void Stop();

 private:
  std::filesystem::path stderr_path_;
  int64_t started_ns_ = 0;
  std::unique_ptr<test::Child> child_;
};

}  // namespace present_bench
