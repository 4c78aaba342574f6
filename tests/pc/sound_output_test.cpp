// The sound card's output stage: the coupling high-pass takes the steady
// level and leaves the music's spectrum as it was.
#include "pc/sound_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 49716;

// The amplitude of the `hz` component of `s` from `from` on (Goertzel).
double Amplitude(const std::vector<int16_t>& s, size_t from, double hz) {
  const double w = 2 * std::numbers::pi * hz / kRate;
  double s1 = 0, s2 = 0;
  for (size_t i = from; i < s.size(); ++i) {
    const double s0 = s[i] + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
  return 2 * std::sqrt(power) / static_cast<double>(s.size() - from);
}

TEST(SoundOutput, TakesTheSteadyLevelAndKeepsWhatLiesAbove20Hz) {
  // A steady level of +0.032 of full scale under tones from 20 Hz up, ten
  // seconds, looked at after the first two (whole cycles of every tone).
  const double tones[][2] = {{20, 6000}, {55, 5000}, {440, 4000}, {3520, 3000}, {15000, 2000}};
  std::vector<int16_t> in(10 * kRate);
  for (size_t i = 0; i < in.size(); ++i) {
    double v = 0.032 * 32768;
    for (const auto& [hz, amplitude] : tones)
      v += amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate);
    in[i] = static_cast<int16_t>(std::lround(v));
  }
  std::vector<int16_t> out = in;
  pc::SoundOutput stage(kRate);
  // In blocks of the chip's render size: the filter carries on across them.
  for (size_t at = 0; at < out.size(); at += 1024) {
    stage.Process(std::span(out).subspan(at, std::min<size_t>(1024, out.size() - at)));
  }
  const size_t from = 2 * kRate;
  double sum = 0;
  for (size_t i = from; i < out.size(); ++i) sum += out[i];
  EXPECT_NEAR(sum / static_cast<double>(out.size() - from) / 32768, 0.0, 0.001);
  for (const auto& [hz, amplitude] : tones) {
    SCOPED_TRACE(hz);
    const double db = 20 * std::log10(Amplitude(out, from, hz) / Amplitude(in, from, hz));
    EXPECT_NEAR(db, 0.0, 0.1);
  }
}

TEST(SoundOutput, HoldsAtFullScaleWithoutWrappingAround) {
  // A swing from full positive to full negative overshoots after the
  // coupling: it is held at full scale, not turned over.
  std::vector<int16_t> s(2 * kRate, 32767);
  for (size_t i = kRate; i < s.size(); ++i) s[i] = -32768;
  pc::SoundOutput(kRate).Process(s);
  EXPECT_EQ(s[kRate], -32768);
  EXPECT_LT(s[kRate - 1], 32767);  // the steady level was already sinking
  for (const int16_t v : std::span(s).subspan(kRate)) ASSERT_LE(v, 0);
}

}  // namespace
