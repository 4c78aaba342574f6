// The emulated OPL2: status and timers as chip detection sees them, the
// register log, and the sound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/sim/opl_log.h"
#include "host/sim/wav_writer.h"
#include "music/music.h"
#include "music_fixture.h"
#include "pc/clock.h"
#include "pc/ports.h"

namespace {

namespace fs = std::filesystem;
using test::kMs;
using test::kSecond;

fs::path TempPath(const std::string& name) {
  return fs::temp_directory_path() / ("zul-music-" + std::to_string(::getpid()) + "-" + name);
}

void Write(uint8_t reg, uint8_t value) {
  pc::OutByte(0x388, reg);
  pc::OutByte(0x389, value);
}

int Status() { return pc::InByte(0x388) & 0xE0; }

// An instrument on channel 0 without tremolo or vibrato.
void WritePlainInstrument() {
  for (auto [reg, value] : {std::pair{0x20, 0x21},
                            {0x23, 0x21},
                            {0x40, 0x10},
                            {0x43, 0x00},
                            {0x60, 0xF2},
                            {0x63, 0xF2},
                            {0x80, 0x24},
                            {0x83, 0x24}}) {
    Write(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
  }
}

TEST(Opl2, TimerFlagsBehaveAsDetectionExpects) {
  test::SimPc machine;
  Write(0x04, 0x60);
  Write(0x04, 0x80);
  EXPECT_EQ(Status(), 0x00);
  Write(0x02, 0xFF);
  Write(0x04, 0x21);  // timer 1 runs, timer 2 masked
  EXPECT_EQ(Status(), 0x00);
  pc::AdvanceTo(pc::NowNs() + kMs / 10);
  EXPECT_EQ(Status(), 0xC0);
  Write(0x04, 0x80);
  EXPECT_EQ(Status(), 0x00);
  pc::AdvanceTo(pc::NowNs() + kMs / 10);  // it overflows again
  EXPECT_EQ(Status(), 0xC0);
  Write(0x04, 0x60);
  Write(0x04, 0x80);
  // Timer 2 counts in 320 us steps; a masked timer never raises its flag.
  Write(0x03, 0xFE);
  Write(0x04, 0x42);
  pc::AdvanceTo(pc::NowNs() + kMs / 2);
  EXPECT_EQ(Status(), 0x00);
  pc::AdvanceTo(pc::NowNs() + kMs / 5);
  EXPECT_EQ(Status(), 0xA0);
}

TEST(Opl2, WithoutAChipNothingPlaysAndTheTimerStillRuns) {
  for (const bool opl : {true, false}) {
    SCOPED_TRACE(opl);
    pc::Config config;
    config.opl = opl;
    test::SimPc machine(config);
    music::InstallMusicTimer();
    EXPECT_EQ(music::state.OplPresent, opl);
    EXPECT_TRUE(music::state.TimerInstalled);
    music::PlayTune(255);
    EXPECT_EQ(music::state.Playing, opl);
    const uint64_t before = pc::TimerInterruptCount();
    pc::AdvanceTo(pc::NowNs() + kSecond);
    EXPECT_NEAR(static_cast<double>(pc::TimerInterruptCount() - before), 50, 1);
  }
}

TEST(Opl2, LogsEveryRegisterWriteWithItsTick) {
  const fs::path log = TempPath("opl.log");
  {
    test::SimPc machine;
    ASSERT_TRUE(host::sim::OpenOplLog(log.string()));
    pc::AdvanceTo(3 * kSecond);
    Write(0xA3, 0x6B);
    Write(0xB3, 0x31);
    host::sim::CloseOplLog();
  }
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "36,a3,6b\n36,b3,31\n");  // 54 ticks of 18.2 Hz in 3 s
  fs::remove(log);
}

// The samples a sim run wrote to its WAV file, after checking the header.
std::vector<int16_t> ReadWav(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_GE(bytes.size(), 44u);
  if (bytes.size() < 44) return {};
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                 static_cast<uint8_t>(bytes[at + 2]) << 16 |
                                 static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24);
  };
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  EXPECT_EQ(u32(4), bytes.size() - 8);
  EXPECT_EQ(u32(24), static_cast<uint32_t>(pc::kOplRateHz));
  EXPECT_EQ(u32(40), bytes.size() - 44);
  std::vector<int16_t> samples((bytes.size() - 44) / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) |
                                      static_cast<uint8_t>(bytes[45 + 2 * i]) << 8);
  }
  return samples;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(Opl2, EveryEmulatorSoundsANoteAtTheChipsRate) {
  for (const pc::OplEmulator e : {pc::OplEmulator::Nuked, pc::OplEmulator::Mame, pc::OplEmulator::Ken,
                                  pc::OplEmulator::Woody, pc::OplEmulator::Tatsuyuki}) {
    SCOPED_TRACE(static_cast<int>(e));
    const fs::path wav = TempPath("note.wav");
    pc::Opl2SetEmulator(e);
    {
      test::SimPc machine;
      // The instrument goes in while nobody listens: the emulator catches up
      // when sound is first wanted.
      WritePlainInstrument();
      auto writer = std::make_unique<host::WavWriter>();
      ASSERT_TRUE(writer->Open(wav.string(), pc::kOplRateHz));
      machine.backend.SetWav(std::move(writer));
      pc::AdvanceTo(kSecond / 2);
      Write(0xA0, 0x6B);
      Write(0xB0, 0x31);
      pc::AdvanceTo(kSecond);
      machine.backend.SetWav(nullptr);
    }
    const std::vector<int16_t> s = ReadWav(wav);
    // Sound is made up to the last timer tick (18.2 Hz here) before the end.
    EXPECT_NEAR(static_cast<double>(s.size()), pc::kOplRateHz, pc::kOplRateHz / 18);
    EXPECT_LT(Rms(s, 0, pc::kOplRateHz / 2 - 100), 1.0);            // silent before the key-on
    EXPECT_GT(Rms(s, pc::kOplRateHz / 2 + 2000, s.size()), 300.0);  // a tone after it
    fs::remove(wav);
  }
  pc::Opl2SetEmulator(pc::kDefaultOplEmulator);
}

// The sound the sim hands its WAV file while `play` drives the chip with the
// emulator `e`.
template <typename Play>
std::vector<int16_t> Listen(pc::OplEmulator e, Play play) {
  const fs::path wav = TempPath("heard.wav");
  pc::Opl2SetEmulator(e);
  {
    test::SimPc machine;
    auto writer = std::make_unique<host::WavWriter>();
    EXPECT_TRUE(writer->Open(wav.string(), pc::kOplRateHz));
    machine.backend.SetWav(std::move(writer));
    play();
    machine.backend.SetWav(nullptr);
  }
  pc::Opl2SetEmulator(pc::kDefaultOplEmulator);
  const std::vector<int16_t> heard = ReadWav(wav);
  fs::remove(wav);
  return heard;
}

constexpr int64_t kSilenceEndsNs = 7 * kSecond;

// Tune 4 for two seconds, the music stopped for five, then a plain note and
// its release. With `keep_awake` an idle register is rewritten through the
// silence, which keeps the emulator making sound. Returns the samples the
// emulator made through the silence.
int64_t TuneSilenceNote(bool keep_awake) {
  music::InstallMusicTimer();
  music::PlayTune(4);
  pc::AdvanceTo(2 * kSecond);
  music::StopMusic();
  const int64_t before = pc::Opl2SynthesizedSamples();
  for (int64_t t = 2 * kSecond; t < kSilenceEndsNs; t += 100 * kMs) {
    pc::AdvanceTo(t);
    if (keep_awake) Write(0x08, 0x00);
  }
  pc::AdvanceTo(kSilenceEndsNs);
  const int64_t synthesized = pc::Opl2SynthesizedSamples() - before;
  WritePlainInstrument();
  Write(0xA0, 0x6B);
  Write(0xB0, 0x31);
  pc::AdvanceTo(kSilenceEndsNs + kSecond / 2);
  Write(0xB0, 0x11);
  pc::AdvanceTo(kSilenceEndsNs + kSecond);
  music::MusicExit();
  return synthesized;
}

TEST(Opl2, TheEmulatorRestsThroughASilenceAndNothingHeardChanges) {
  // The silenced chip holds a level that is not always zero, and a note after
  // the rest starts where the emulator's own free-running clocks stood. Those
  // decide the note's samples in Nuked (envelope clock) and in Ken Silverman's
  // emulator; tremolo and vibrato depend on them in every emulator.
  const struct {
    pc::OplEmulator emulator;
    bool same_note_after_rest;
  } cases[] = {{pc::OplEmulator::Mame, true},
               {pc::OplEmulator::Woody, true},
               {pc::OplEmulator::Tatsuyuki, true},
               {pc::OplEmulator::Nuked, false},
               {pc::OplEmulator::Ken, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.emulator));
    int64_t rested_made = 0, awake_made = 0;
    const std::vector<int16_t> heard = Listen(c.emulator, [&] { rested_made = TuneSilenceNote(false); });
    const std::vector<int16_t> awake = Listen(c.emulator, [&] { awake_made = TuneSilenceNote(true); });
    ASSERT_EQ(heard.size(), awake.size());
    // Through five seconds of silence the emulator made a third of a second
    // (Ken Silverman's, whose silenced voices fade on, a second and a half)
    // before it rested; kept awake, it made all but the stop's own writes.
    EXPECT_LT(rested_made, 2 * pc::kOplRateHz);
    EXPECT_GT(awake_made, pc::kOplRateHz * 49 / 10);
    const size_t resumed = kSilenceEndsNs / 1000 * pc::kOplRateHz / 1'000'000;
    const size_t same =
        static_cast<size_t>(std::mismatch(heard.begin(), heard.end(), awake.begin()).first - heard.begin());
    EXPECT_GE(same, c.same_note_after_rest ? heard.size() : resumed);
    EXPECT_NEAR(Rms(heard, resumed, heard.size()), Rms(awake, resumed, heard.size()), 50.0);
  }
}

}  // namespace

namespace sound {

// Seven voices of a sine carrier at full level, keyed on at 0.2 s.
void SevenFullVoices() {
  pc::AdvanceTo(kSecond / 5);
  for (int c = 0; c < 7; ++c) {
    const int op = c / 3 * 8 + c % 3;
    for (auto [reg, value] : {std::pair{0x20 + op, 0x01},
                              {0x23 + op, 0x01},
                              {0x40 + op, 0x3F},
                              {0x43 + op, 0x00},
                              {0x60 + op, 0xF0},
                              {0x63 + op, 0xF0},
                              {0xA0 + c, 0x44},
                              {0xB0 + c, 0x31}}) {
      Write(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
    }
  }
  pc::AdvanceTo(kSecond);
}

// Tune 4 for a second, then the rhythm section (bass drum, then tom-tom;
// the other drums take their noise from rand()), then channels 6-8 as
// melodic voices again.
void TuneThenDrums() {
  music::InstallMusicTimer();
  music::PlayTune(4);
  pc::AdvanceTo(kSecond);
  music::StopMusic();
  for (int c = 6; c <= 8; ++c) {
    const int op = c / 3 * 8 + c % 3;
    for (auto [reg, value] : {std::pair{0x20 + op, 0x21},
                              {0x23 + op, 0x21},
                              {0x40 + op, 0x10},
                              {0x43 + op, 0x10},
                              {0x60 + op, 0xF2},
                              {0x63 + op, 0xF2},
                              {0x80 + op, 0x24},
                              {0x83 + op, 0x24},
                              {0xA0 + c, 0x6B}}) {
      Write(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
    }
  }
  Write(0xBD, 0x30);
  pc::AdvanceTo(kSecond + kSecond / 4);
  Write(0xBD, 0x24);
  pc::AdvanceTo(kSecond + kSecond / 2);
  Write(0xBD, 0x00);
  for (int c = 6; c <= 8; ++c) Write(static_cast<uint8_t>(0xB0 + c), 0x31);
  pc::AdvanceTo(2 * kSecond);
  music::MusicExit();
}

std::pair<int, int> Peaks(const std::vector<int16_t>& s) {
  const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
  return {lo == s.end() ? 0 : *lo, hi == s.end() ? 0 : *hi};
}

TEST(Opl2Sound, FullVoicesSumWithTheChipsHeadroom) {
  // 7 x 4095 at the chip's level, out of phase a little: well past half of
  // full scale, and short of full scale.
  const std::vector<int16_t> s = Listen(pc::kDefaultOplEmulator, SevenFullVoices);
  const auto [lo, hi] = Peaks(s);
  EXPECT_GT(hi, 18'000);
  EXPECT_LT(lo, -18'000);
  EXPECT_LT(hi, 32'767);
  EXPECT_GT(lo, -32'768);
}

TEST(Opl2Sound, DefaultEmulatorPlaysAtHalfItsCoresLevel) {
  // The same MAME core alone (Tatsuyuki's wrapper) works at twice the chip's
  // level; where it does not saturate, the default's voices, shared by two
  // cores, must sum to exactly half of it, rhythm section included.
  const std::vector<int16_t> single = Listen(pc::OplEmulator::Tatsuyuki, TuneThenDrums);
  const std::vector<int16_t> shared = Listen(pc::kDefaultOplEmulator, TuneThenDrums);
  ASSERT_EQ(single.size(), shared.size());
  const auto [lo, hi] = Peaks(single);
  ASSERT_LT(hi, 30'000);  // no saturation in the single core
  ASSERT_GT(lo, -30'000);
  int worst = 0;
  for (size_t i = 0; i < single.size(); ++i) worst = std::max(worst, std::abs(shared[i] * 2 - single[i]));
  EXPECT_LE(worst, 4);
  const size_t drums = pc::kOplRateHz + 2000;
  EXPECT_GT(Rms(shared, drums, drums + pc::kOplRateHz / 5), 800.0);  // the bass drum sounds
}

}  // namespace sound
