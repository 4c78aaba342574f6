// The sound card's output stage after the chip: the chip's level as it is,
// and the coupling capacitor that keeps any steady level off the line.
#pragma once

#include <cstdint>
#include <span>

namespace pc {

// The corner of the coupling: a first-order high-pass. At 2.5 Hz what lies
// above 20 Hz keeps its level within 0.1 dB (0.07 dB at 20 Hz); a corner at
// 5 Hz would take 0.27 dB there.
constexpr double kCouplingCornerHz = 2.5;

class SoundOutput {
 public:
  explicit SoundOutput(int rate_hz, double corner_hz = kCouplingCornerHz);

  // Filters the samples in place, carrying on from the last call. Nothing
  // is limited below full scale; only what would pass it is held there.
  void Process(std::span<int16_t> samples);

 private:
  double pole_;  // RC / (RC + 1 / rate)
  double last_in_ = 0;
  double last_out_ = 0;
};

}  // namespace pc
