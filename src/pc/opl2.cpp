// The OPL2 at 388h/389h: the register file, the two timers as the status port
// shows them, and the sound from one of libadplug's chip emulators.
#include "pc/opl2.h"

#include <adplug/kemuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/temuopl.h>
#include <adplug/wemuopl.h>

#include <array>
#include <memory>
#include <vector>

#include "pc/backend.h"
#include "pc/clock.h"
#include "pc/sound_output.h"

namespace pc {
namespace {

constexpr int64_t kTimer1TickNs = 80'000;   // timer 1 counts in 80 us steps
constexpr int64_t kTimer2TickNs = 320'000;  // timer 2 in 320 us steps
constexpr int kRenderChunk = 1024;
// Once every voice is keyed off and the sound has stood still this long, the
// emulator rests until the next write and its last level is queued instead.
// A third of a second outlasts a tremolo or vibrato cycle (a held, modulated
// tail shows as sound) and the rests inside the tunes: the emulator's own
// clocks (tremolo, vibrato, envelope steps) stand still while it rests, so
// only what follows a stopped tune can start at another point of them.
constexpr int64_t kRestAfterSamples = 16 * kRenderChunk;
// A register write on the bus takes about 30 port accesses with its delays;
// writes that the machine makes at one instant (inside a tick) reach the
// chip that far apart, so a key-off followed by a key-on still retriggers.
constexpr int64_t kWriteSpacingNs = 30'000;

struct OplTimer {
  bool running = false;
  bool masked = false;
  bool flag = false;
  int64_t start_ns = 0;
};

struct Chip {
  std::array<uint8_t, 256> registers{};
  uint8_t index = 0;
  OplTimer timer1, timer2;
  OplEmulator emulator = kDefaultOplEmulator;
  std::unique_ptr<Copl> synth;
  std::unique_ptr<Copl> second_core;  // MAME: the odd voices (see VoiceCore)
  bool stereo_synth = false;          // Nuked renders interleaved stereo
  int64_t samples_done = 0;           // samples since machine time 0
  int64_t last_write_ns = -kWriteSpacingNs;
  std::vector<int16_t> mix;
  std::vector<int16_t> out;
  Opl2WriteObserver observer = nullptr;
  bool keep_writes = false;
  std::vector<Opl2Write> writes;
  bool present = true;             // a chip answers at 388h/389h
  bool synth_in_step = false;      // the emulator has every register write so far
  int16_t level = 0;               // the last sample made
  int64_t level_samples = 0;       // how many samples in a row have been `level`
  bool resting = false;            // the emulator is skipped until the next write
  int64_t synthesized = 0;         // samples the emulator has made since Opl2Reset
  SoundOutput output{kOplRateHz};  // the card's output stage
};
Chip chip;

std::unique_ptr<Copl> MakeSynth(OplEmulator e) {
  switch (e) {
    case OplEmulator::Mame: return std::make_unique<CTemuopl>(kOplRateHz, true, false);  // and a second
    case OplEmulator::Ken: return std::make_unique<CKemuopl>(kOplRateHz, true, false);
    case OplEmulator::Woody: return std::make_unique<CWemuopl>(kOplRateHz, true, false);
    case OplEmulator::Tatsuyuki: return std::make_unique<CTemuopl>(kOplRateHz, true, false);
    case OplEmulator::Nuked: break;
  }
  return std::make_unique<CNemuopl>(kOplRateHz);
}

// MAME's core works at twice the chip's level and saturates its sum at 32767,
// four voices at full level where the chip takes eight. Two cores share the
// voices, each sounding only its own, and the mix of the two at half level
// is the chip's level with the chip's headroom. The even channels and the
// rhythm section sound on core 0, the odd ones on core 1. (A voice that
// sounds on while rhythm mode comes or goes changes core: it starts again
// where the chip would carry on.)
int VoiceCore(int channel) {
  const bool rhythm = (chip.registers[0xBD] & 0x20) != 0;
  return rhythm && channel >= 6 ? 0 : channel & 1;
}

void WriteCore(int core, int reg, int value) {
  (core == 0 ? chip.synth : chip.second_core)->write(reg, value);
}

// A register write as the emulator takes it: to both cores, but a key-on
// (Bn bit 5, the drum bits) only to the core that sounds it.
void SynthWrite(int reg, int value) {
  if (!chip.second_core) {
    chip.synth->write(reg, value);
    return;
  }
  if (reg >= 0xB0 && reg <= 0xB8) {
    const int core = VoiceCore(reg - 0xB0);
    WriteCore(core, reg, value);
    WriteCore(core ^ 1, reg, value & ~0x20);
  } else if (reg == 0xBD) {
    WriteCore(0, reg, value);
    WriteCore(1, reg, value & 0xC0);
    for (int b = 0xB6; b <= 0xB8; ++b) SynthWrite(b, chip.registers[b]);  // their core may have changed
  } else {
    WriteCore(0, reg, value);
    WriteCore(1, reg, value);
  }
}

void UpdateTimer(OplTimer& t, uint8_t count, int64_t step_ns, int64_t now_ns) {
  if (t.running && !t.masked && !t.flag && now_ns - t.start_ns >= (256 - count) * step_ns) { t.flag = true; }
}

uint8_t Status() {
  if (chip.timer1.running || chip.timer2.running) {  // the delay reads find none
    const int64_t now = NowNs();
    UpdateTimer(chip.timer1, chip.registers[2], kTimer1TickNs, now);
    UpdateTimer(chip.timer2, chip.registers[3], kTimer2TickNs, now);
  }
  uint8_t s = 0x06;  // the bits a YM3812 shows when idle
  if (chip.timer1.flag) s |= 0x40;
  if (chip.timer2.flag) s |= 0x20;
  if (s & 0x60) s |= 0x80;
  return s;
}

void WriteTimerControl(uint8_t value) {
  const int64_t now = NowNs();
  if (value & 0x80) {  // IRQ reset: clears the flags; running timers raise them again
    auto reset = [now](OplTimer& t, uint8_t count, int64_t step_ns) {
      const int64_t period = (256 - count) * step_ns;
      if (t.running) t.start_ns += (now - t.start_ns) / period * period;
      t.flag = false;
    };
    reset(chip.timer1, chip.registers[2], kTimer1TickNs);
    reset(chip.timer2, chip.registers[3], kTimer2TickNs);
    return;
  }
  UpdateTimer(chip.timer1, chip.registers[2], kTimer1TickNs, now);
  UpdateTimer(chip.timer2, chip.registers[3], kTimer2TickNs, now);
  auto control = [now](OplTimer& t, bool mask, bool start) {
    t.masked = mask;
    if (mask) t.flag = false;
    if (start && !t.running) t.start_ns = now;
    t.running = start;
  };
  control(chip.timer1, value & 0x40, value & 0x01);
  control(chip.timer2, value & 0x20, value & 0x02);
}

void WriteRegister(uint8_t reg, uint8_t value) {
  const int64_t now = NowNs();
  chip.last_write_ns =
      now > chip.last_write_ns + kWriteSpacingNs ? now : chip.last_write_ns + kWriteSpacingNs;
  Opl2RunUntil(chip.last_write_ns);
  if (chip.observer) chip.observer(TimerInterruptCount(), reg, value);
  if (chip.keep_writes) chip.writes.push_back({TimerInterruptCount(), reg, value});
  chip.registers[reg] = value;
  if (reg == 0x04) {
    WriteTimerControl(value);
  } else if (chip.synth_in_step && reg >= 0x01) {
    SynthWrite(reg, value);
    chip.resting = false;  // any write may change the sound: it counts again from here
    chip.level_samples = 0;
  }
}

bool KeyedOff() {
  for (int reg = 0xB0; reg <= 0xB8; ++reg) {
    if (chip.registers[reg] & 0x20) return false;
  }
  const uint8_t rhythm = chip.registers[0xBD];
  return !(rhythm & 0x20) || !(rhythm & 0x1F);
}

// Runs the emulator for `count` samples into chip.out and notes whether the
// sound has come to rest.
void Synthesize(int count) {
  if (chip.second_core) {
    chip.mix.resize(count);
    chip.synth->update(chip.out.data(), count);
    chip.second_core->update(chip.mix.data(), count);
    for (int i = 0; i < count; ++i) chip.out[i] = static_cast<int16_t>((chip.out[i] + chip.mix[i]) >> 1);
  } else if (chip.stereo_synth) {
    chip.mix.resize(2 * count);
    chip.synth->update(chip.mix.data(), count);
    for (int i = 0; i < count; ++i) chip.out[i] = chip.mix[2 * i];
  } else {
    chip.synth->update(chip.out.data(), count);
  }
  chip.synthesized += count;
  for (const int16_t s : chip.out) {
    if (s != chip.level) {
      chip.level = s;
      chip.level_samples = 0;
    }
    ++chip.level_samples;
  }
  // No write since the stretch began, so the keys were off all along.
  chip.resting = chip.level_samples >= kRestAfterSamples && KeyedOff();
}

// Nobody listened until now: the emulator catches up with the register file.
void BringSynthInStep() {
  chip.synth->init();
  if (chip.second_core) chip.second_core->init();
  for (int reg = 0x01; reg < 0x100; ++reg) {
    if (reg != 0x04) SynthWrite(reg, chip.registers[reg]);
  }
  chip.synth_in_step = true;
  chip.resting = false;
  chip.level_samples = 0;
}

}  // namespace

void Opl2SetEmulator(OplEmulator emulator) { chip.emulator = emulator; }

void Opl2Reset() {
  const Opl2WriteObserver observer = chip.observer;
  const OplEmulator emulator = chip.emulator;
  const bool keep_writes = chip.keep_writes;
  chip = Chip{};
  chip.observer = observer;
  chip.emulator = emulator;
  chip.keep_writes = keep_writes;
  chip.present = CurrentConfig().opl;
  chip.synth = MakeSynth(emulator);
  chip.synth->init();
  if (emulator == OplEmulator::Mame) {
    chip.second_core = MakeSynth(emulator);
    chip.second_core->init();
  }
  chip.stereo_synth = emulator == OplEmulator::Nuked;
}

void Opl2WritePort(uint16_t port, uint8_t value) {
  if (!chip.present) return;
  if (port == 0x388) {
    chip.index = value;
  } else if (port == 0x389) {
    WriteRegister(chip.index, value);
  }
}

uint8_t Opl2ReadPort(uint16_t port) { return port == 0x388 && chip.present ? Status() : 0xFF; }

void Opl2RunUntil(int64_t t_ns) {
  const int64_t target = t_ns / 1000 * kOplRateHz / 1'000'000;
  if (target <= chip.samples_done) return;  // the chip is ahead after a burst of writes
  int64_t n = target - chip.samples_done;
  chip.samples_done = target;
  Backend& backend = CurrentBackend();
  if (!backend.WantsAudio()) {
    chip.synth_in_step = false;  // saves the synthesis while nobody listens
    return;
  }
  if (chip.present && !chip.synth_in_step) BringSynthInStep();
  while (n > 0) {
    const int count = static_cast<int>(n < kRenderChunk ? n : kRenderChunk);
    // Keyed off and still, the emulator would go on making the same level.
    chip.out.assign(count, chip.resting ? chip.level : 0);
    if (chip.present && !chip.resting) Synthesize(count);
    chip.output.Process(chip.out);
    backend.QueueAudio(chip.out);
    n -= count;
  }
}

void Opl2SetObserver(Opl2WriteObserver observer) { chip.observer = observer; }

const uint8_t* Opl2Registers() { return chip.registers.data(); }

int64_t Opl2SynthesizedSamples() { return chip.synthesized; }

void Opl2KeepWrites(bool on) {
  chip.keep_writes = on;
  chip.writes.clear();
}

std::vector<Opl2Write> Opl2TakeWrites() {
  std::vector<Opl2Write> taken;
  taken.swap(chip.writes);
  return taken;
}

}  // namespace pc
