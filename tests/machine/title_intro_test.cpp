// The title animation: the rotozoom against fixtures, its rotation tables,
// and its timeline on the machine's clock.
#include "machine/title_intro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "machine/system.h"
#include "pc/runtime.h"
#include "pc/video.h"
#include "screen/mouse.h"
#include "screen/screen.h"
#include "support/sim_pc.h"
#include "support/tick_hook.h"

namespace {

using test::kMs;
using test::kSecond;

// Laid out as the title's texture: picture rows in texture rows 28..227,
// zero above and below; no picture texel is zero.
std::vector<uint8_t> FixtureTexture() {
  std::vector<uint8_t> t(65536, 0);
  for (int r = 28; r < 228; ++r)
    for (int k = 0; k < 256; ++k)
      t[static_cast<size_t>(r * 256 + k)] = static_cast<uint8_t>(1 + (k * 7 + r * 13) % 255);
  return t;
}

class Rotozoom : public ::testing::Test {
 protected:
  Rotozoom() : texture_(FixtureTexture()) {
    machine::title.TitleTexture = texture_.data();
    machine::BuildRotationTables();
  }
  static uint8_t Pixel(int x, int y) { return pc::GraphicsMemory()[y * 320 + x]; }
  uint8_t Texel(int row, int column) const {
    return texture_[static_cast<size_t>((row & 255) * 256 + (column & 255))];
  }

  test::SimPc pc_;
  std::vector<uint8_t> texture_;
};

TEST_F(Rotozoom, TablesStartAsListedAndRoundHalvesAwayFromZero) {
  const int16_t sin_start[] = {0, 6, 13, 19, 25, 31, 38, 44};
  const int16_t row_sin_start[] = {307, 307, 307, 306, 306, 305, 304, 303};
  const machine::TitleState& t = machine::title;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(t.SinTable[i], sin_start[i]) << i;
    EXPECT_EQ(t.RowSinTable[i], row_sin_start[i]) << i;
  }
  const struct {
    int i;
    int16_t sin, cos, row_sin, row_cos;
  } quarters[] = {
      {0, 0, 256, 307, 0}, {64, 256, 0, 0, -307}, {128, 0, -256, -307, 0}, {192, -256, 0, 0, 307}};
  for (const auto& q : quarters) {
    EXPECT_EQ(t.SinTable[q.i], q.sin) << q.i;
    EXPECT_EQ(t.CosTable[q.i], q.cos) << q.i;
    EXPECT_EQ(t.RowSinTable[q.i], q.row_sin) << q.i;
    EXPECT_EQ(t.RowCosTable[q.i], q.row_cos) << q.i;
  }
  // Rounding is symmetric about zero: the second half turn mirrors the first.
  for (int i = 0; i < 128; ++i) {
    EXPECT_EQ(t.SinTable[i + 128], -t.SinTable[i]) << i;
    EXPECT_EQ(t.RowCosTable[i + 128], -t.RowCosTable[i]) << i;
  }
}

TEST_F(Rotozoom, ScaleZeroFillsTheScreenWithTheCentreTexel) {
  for (int angle : {0, 77, 200}) {
    machine::DrawRotozoom(0x8000, 0x8000, 0, static_cast<uint8_t>(angle));
    int other = 0;
    for (int i = 0; i < 64000; ++i) other += pc::GraphicsMemory()[i] != Texel(128, 128);
    EXPECT_EQ(other, 0) << "angle " << angle;
  }
}

TEST_F(Rotozoom, UnrotatedAtOneTexelPerPixel) {
  machine::DrawRotozoom(0x8000, 0x8000, 256, 0);
  // Rows 17..183 show the picture (texture rows 28..227), between bands of 0.
  for (int y = 0; y < 200; ++y) {
    int zeros = 0;
    for (int x = 0; x < 320; ++x) zeros += Pixel(x, y) == 0;
    EXPECT_EQ(zeros, y >= 17 && y <= 183 ? 0 : 320) << "row " << y;
  }
  // Columns 31..286 show the texture's columns 0..255 once; it repeats around.
  const struct { int y, texture_row; } rows[] = {{17, 28}, {100, 128}, {183, 227}};
  for (const auto& r : rows) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(Pixel(x, r.y), Texel(r.texture_row, x - 31)) << x << "," << r.y;
  }
}

// Drawing takes a frame of machine time: about one picture per retrace, and
// a real back end presents each whole, once.
TEST_F(Rotozoom, AFrameDrawnCostsOneFrameOfMachineTime) {
  const int64_t before = pc::NowNs();
  machine::DrawRotozoom(0x8000, 0x8000, 300, 40);
  EXPECT_EQ(pc::NowNs() - before, pc::kFrameNs);
}

// The same formulas, straightforwardly: each pixel from its distance to the
// screen's centre, with tables of its own.
uint8_t Reference(const std::vector<uint8_t>& texture, uint16_t centre_u, uint16_t centre_v, uint16_t scale,
                  uint8_t angle, int x, int y) {
  const double a = angle * std::numbers::pi / 128;
  const auto step = [scale](double table_value) { return int64_t{scale} * std::llround(table_value) / 256; };
  const int64_t du = step(256 * std::cos(a)), dv = step(256 * std::sin(a));
  const int64_t ru = step(-307.2 * std::sin(a)), rv = step(307.2 * std::cos(a));
  const int64_t u = (centre_u + (x + 1 - 160) * du + (y - 100) * ru) & 0xFFFF;
  const int64_t v = (centre_v + (x + 1 - 160) * dv + (y - 100) * rv) & 0xFFFF;
  return texture[static_cast<size_t>((v >> 8) * 256 + (u >> 8))];
}

TEST_F(Rotozoom, RotatedFramesMatchAStraightforwardComputation) {
  const struct {
    uint16_t centre_u, centre_v, scale;
    uint8_t angle;
  } cases[] = {
      {0x8000, 0x8000, 256, 32},    {0x8000, 0x8000, 250, 100}, {0x1234, 0xFEDC, 1000, 129},
      {0x8000, 0x8000, 65535, 255}, {0x0000, 0x0000, 3, 64},    {0x8000, 0x8000, 846, 108},
  };
  for (const auto& c : cases) {
    machine::DrawRotozoom(c.centre_u, c.centre_v, c.scale, c.angle);
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        wrong += Pixel(x, y) != Reference(texture_, c.centre_u, c.centre_v, c.scale, c.angle, x, y);
    EXPECT_EQ(wrong, 0) << "scale " << c.scale << " angle " << static_cast<int>(c.angle);
  }
}

// What the intro had chosen when each tick came: the tick count it read, the
// scale and angle it drew, the fade.
struct Sample {
  uint16_t t;
  uint16_t scale;
  uint8_t angle;
  int8_t fade_step;
  int dac_sum;
  int64_t at_ns;
};

class TitleTimeline : public ::testing::Test {
 protected:
  // Input from machine time 0 on; the intro runs after the start-up fade.
  void Run(const std::string& script, std::function<void()> extra = nullptr) {
    pc_.Script(script);
    machine::SystemStartup();
    test::HookTicks([this, extra] {
      const auto& dac = pc::Video().dac;
      samples_.push_back({machine::state.TickCount, machine::title.Scale, machine::title.Angle,
                          screen::state.FadeStep, std::accumulate(dac.begin(), dac.end(), 0), pc::NowNs()});
      if (extra) extra();
    });
    machine::TitleIntro();
  }

  const Sample* First(uint16_t t) const {
    for (const Sample& s : samples_)
      if (s.t == t) return &s;
    return nullptr;
  }
  const Sample* FirstFading() const {
    for (const Sample& s : samples_)
      if (s.fade_step == -1) return &s;
    return nullptr;
  }

  test::SimPc pc_;
  std::vector<Sample> samples_;
};

TEST_F(TitleTimeline, ZoomStandSpinAndFadeWithAPauseThatHoldsTheTimeline) {
  // The intro's tick 0 falls at about 0.73 s: the Pause comes at tick 300.
  Run("wait 6730ms\nkey Pause\nwait 2s\nkey Space\n");

  const struct {
    uint16_t t, scale;
    uint8_t angle;
  } timeline[] = {{0, 0, 0},     {124, 248, 0},   {125, 250, 0},   {249, 250, 0},
                  {250, 250, 0}, {351, 254, 102}, {400, 450, 225}, {499, 846, 108}};
  for (const auto& e : timeline) {
    const Sample* s = First(e.t);
    ASSERT_NE(s, nullptr) << "tick " << e.t;
    EXPECT_EQ(s->scale, e.scale) << "tick " << e.t;
    EXPECT_EQ(s->angle, e.angle) << "tick " << e.t;
    EXPECT_EQ(s->fade_step, 0) << "tick " << e.t;
  }
  // Held by the Pause key: ticks run, the count and the picture stand still.
  int held = 0;
  for (size_t i = 1; i < samples_.size(); ++i) {
    if (samples_[i].t != samples_[i - 1].t) continue;
    ++held;
    EXPECT_EQ(samples_[i].scale, samples_[i - 1].scale);
    EXPECT_EQ(samples_[i].angle, samples_[i - 1].angle);
    EXPECT_GT(samples_[i].t, 250);
  }
  EXPECT_NEAR(held, 100, 5);
  // The slow fade begins at tick 500 and ends the intro 62 ticks later; the
  // key that ended the pause was the BIOS's, not the intro's.
  ASSERT_NE(FirstFading(), nullptr);
  EXPECT_EQ(FirstFading()->t, 500);
  EXPECT_NEAR(samples_.back().t, 562, 2);
  EXPECT_EQ(pc::BiosVideoMode(), 0x03);
  EXPECT_EQ(screen::state.FadeLevel, 2);
  EXPECT_EQ(machine::title.TitleTexture, nullptr);
}

TEST_F(TitleTimeline, AKeyStartsTheFadeAtOnceAndIsDiscarded) {
  Run("wait 3s\nkey Enter\n");
  const Sample* fading = FirstFading();
  ASSERT_NE(fading, nullptr);
  // At the first or second tick after the key, as the frame being drawn ends.
  EXPECT_GT(fading->at_ns, 3 * kSecond);
  EXPECT_LE(fading->at_ns, 3 * kSecond + 40 * kMs);
  EXPECT_NEAR(static_cast<double>(pc::NowNs()), static_cast<double>(fading->at_ns + 62 * 20 * kMs),
              static_cast<double>(40 * kMs));
  EXPECT_FALSE(pc::KeyWaiting());
  EXPECT_EQ(pc::BiosVideoMode(), 0x03);
}

TEST_F(TitleTimeline, AMouseButtonSeenOnceFadesThePictureToTheEnd) {
  // The left button is down for one tick only: the skip stays.
  Run("", [] {
    if (machine::state.TickCount == 100) screen::mouse.LeftButtonDown = 1;
    if (machine::state.TickCount == 101) screen::mouse.LeftButtonDown = 0;
  });
  const Sample* fading = FirstFading();
  ASSERT_NE(fading, nullptr);
  EXPECT_EQ(fading->t, 101);
  EXPECT_TRUE(machine::title.Skip);
  // The fade is shown as it goes: the palette grows darker tick by tick.
  const Sample& last = samples_.back();
  EXPECT_LT(last.dac_sum, fading->dac_sum / 16);
  EXPECT_NEAR(last.t, 101 + 62, 2);
}

}  // namespace
