// A machine whose clock never moves by itself, for rendering frames from a
// video state set by hand.
#pragma once

#include <cstdint>
#include <limits>

#include "pc/backend.h"
#include "pc/clock.h"
#include "pc/video.h"

namespace test {

class StillBackend : public pc::Backend {
 public:
  bool HasDisplay() const override { return true; }
  int64_t Advance(int64_t t_ns) override { return t_ns; }
  int64_t NextWakeNs() const override { return std::numeric_limits<int64_t>::max(); }
};

// Outlives every Boot on it: the machine keeps its back end.
class StillMachine {
 public:
  // A fresh machine in video mode `mode`, its video state as Boot leaves it.
  pc::VideoState& Boot(uint8_t mode) {
    pc::Boot(pc::Config{}, backend_);
    pc::Video().mode = mode;
    return pc::Video();
  }

 private:
  StillBackend backend_;
};

}  // namespace test
