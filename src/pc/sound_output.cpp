// The output stage: y[n] = p * (y[n-1] + x[n] - x[n-1]), an RC high-pass.
#include "pc/sound_output.h"

#include <cmath>
#include <numbers>

namespace pc {

SoundOutput::SoundOutput(int rate_hz, double corner_hz) {
  const double rc = 1.0 / (2 * std::numbers::pi * corner_hz);
  pole_ = rc / (rc + 1.0 / rate_hz);
}

void SoundOutput::Process(std::span<int16_t> samples) {
  for (int16_t& s : samples) {
    const double in = s;
    last_out_ = pole_ * (last_out_ + in - last_in_);
    // A steady input decays towards zero: stop before the tiny numbers
    // that cost a hundred times as much.
    if (std::abs(last_out_) < 1e-6) last_out_ = 0;
    last_in_ = in;
    const double rounded = std::nearbyint(last_out_);
    s = static_cast<int16_t>(rounded > 32767 ? 32767 : rounded < -32768 ? -32768 : rounded);
  }
}

}  // namespace pc
