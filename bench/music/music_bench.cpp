// What the music costs: the player's worst tick, the sound of each chip
// emulator per second of music and per second of silence after it, and a
// minute of the start-up tune to a WAV file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "host/sim/audition.h"
#include "host/sim/sim_backend.h"
#include "host/sim/wav_writer.h"
#include "music/engine.h"
#include "music/music.h"
#include "music/tune_table.h"
#include "pc/clock.h"
#include "pc/opl2.h"
#include "shell/main_program.h"
#include "tune_compiler.h"

namespace {

constexpr int64_t kSecondNs = 1'000'000'000;
constexpr int64_t kForever = std::numeric_limits<int64_t>::max();

// Takes the samples and throws them away.
class SinkBackend : public pc::Backend {
 public:
  explicit SinkBackend(bool audio) : audio_(audio) {}
  bool HasDisplay() const override { return false; }
  int64_t Advance(int64_t t_ns) override { return t_ns; }
  int64_t NextWakeNs() const override { return kForever; }
  bool WantsAudio() const override { return audio_; }
  void QueueAudio(std::span<const int16_t> samples) override { benchmark::DoNotOptimize(samples.data()); }

 private:
  bool audio_;
};

// Every line holds nine entries, each a note with an additive instrument and
// a set-volume effect: the most a line can ask of the player.
std::string NineEntryTune() {
  std::string text =
      "title Nine channels on every line\nspeed 1\ntimer normal\n"
      "instrument 1  31 41 8A 45 F2 F2 36 46 01 03 00\norder 0\npattern 0\n";
  const char* notes[] = {"C#4", "E-4", "G#4"};
  for (int line = 0; line < 64; ++line) {
    text += std::to_string(line);
    for (int ch = 0; ch < 9; ++ch) {
      text += std::string(" | ") + std::to_string(ch) + " " + notes[(line + ch) % 3] + " 01 C30";
    }
    text += "\n";
  }
  return text;
}

// The tick as the timer interrupt runs it (port accesses cost no machine
// time there): each iteration lets one 50 Hz interrupt happen.
void BM_PlayerTickNineEntries(benchmark::State& st) {
  SinkBackend backend(false);
  pc::Boot({}, backend);
  shell::ResetModules();
  music::InstallMusicTimer();
  const std::vector<uint8_t> body = tunes::CompileTune(NineEntryTune()).body;
  music::StartTune(body);
  const int64_t period_ns = 23861 * kSecondNs / pc::kPitClockHz;
  for (auto _ : st) pc::AdvanceTo(pc::NowNs() + period_ns);
  music::MusicExit();
}
BENCHMARK(BM_PlayerTickNineEntries)->Unit(benchmark::kMicrosecond);

// The same tick called from the foreground, where every port access also
// lets machine time pass.
void BM_PlayerTickNineEntriesForeground(benchmark::State& st) {
  SinkBackend backend(false);
  pc::Boot({}, backend);
  shell::ResetModules();
  music::state.OplPresent = true;
  music::state.TimerInstalled = true;
  const std::vector<uint8_t> body = tunes::CompileTune(NineEntryTune()).body;
  music::StartTune(body);
  for (auto _ : st) music::PlayerTick();
  music::StopMusic();
}
BENCHMARK(BM_PlayerTickNineEntriesForeground)->Unit(benchmark::kMicrosecond);

// Ten seconds of tune 4 through the 50 Hz timer; with audio, through the
// chosen emulator. The difference between the two is the synthesis; a tenth
// of the time per iteration is the share of a core.
void RunTune4(benchmark::State& st, bool audio, pc::OplEmulator emulator) {
  pc::Opl2SetEmulator(emulator);
  for (auto _ : st) {
    SinkBackend backend(audio);
    pc::Boot({}, backend);
    shell::ResetModules();
    music::InstallMusicTimer();
    music::PlayTune(4);
    pc::AdvanceTo(10 * kSecondNs);
    music::MusicExit();
  }
  pc::Opl2SetEmulator(pc::kDefaultOplEmulator);
}

void BM_Tune4EngineOnly(benchmark::State& st) { RunTune4(st, false, pc::kDefaultOplEmulator); }
BENCHMARK(BM_Tune4EngineOnly)->Unit(benchmark::kMillisecond);

void BM_Tune4WithSound(benchmark::State& st) {
  RunTune4(st, true, static_cast<pc::OplEmulator>(st.range(0)));
}
// 0 Nuked, 1 MAME, 2 Ken Silverman, 3 Woody, 4 Tatsuyuki.
BENCHMARK(BM_Tune4WithSound)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Ten seconds of silence after tune 4 was stopped, with audio wanted: the
// chip is silenced and every voice keyed off, so after a third of a second
// the emulator rests and the back end is handed the still level. The counter
// is the share of those samples the emulator made.
void BM_SilenceAfterTune4(benchmark::State& st) {
  pc::Opl2SetEmulator(static_cast<pc::OplEmulator>(st.range(0)));
  SinkBackend backend(true);
  int64_t made = 0;
  for (auto _ : st) {
    st.PauseTiming();
    pc::Boot({}, backend);
    shell::ResetModules();
    music::InstallMusicTimer();
    music::PlayTune(4);
    pc::AdvanceTo(kSecondNs);
    music::StopMusic();
    const int64_t before = pc::Opl2SynthesizedSamples();
    st.ResumeTiming();
    pc::AdvanceTo(11 * kSecondNs);
    st.PauseTiming();
    made += pc::Opl2SynthesizedSamples() - before;
    music::MusicExit();
    st.ResumeTiming();
  }
  st.counters["made"] =
      static_cast<double>(made) / (10.0 * pc::kOplRateHz * static_cast<double>(st.iterations()));
  pc::Opl2SetEmulator(pc::kDefaultOplEmulator);
}
// 0 Nuked, 1 MAME, 2 Ken Silverman, 3 Woody, 4 Tatsuyuki.
BENCHMARK(BM_SilenceAfterTune4)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A minute of tune 4 into a WAV file on the sim back end, as --rad does it.
void BM_SimWavMinute(benchmark::State& st) {
  const std::string path = std::string(ZUL_BUILD_DIR) + "/bench-minute.wav";
  for (auto _ : st) {
    host::sim::SimBackend backend(61 * kSecondNs);
    auto wav = std::make_unique<host::WavWriter>();
    wav->Open(path, pc::kOplRateHz);
    backend.SetWav(std::move(wav));
    pc::Boot({}, backend);
    shell::ResetModules();
    host::sim::AuditionTune(music::TuneBody(4), 60);
    backend.SetWav(nullptr);
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_SimWavMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
