// The OPL2 FM chip at ports 388h/389h: register file, timers and status, and
// the sound it makes.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

constexpr int kOplRateHz = 49716;

// The libadplug chip emulators the sound can come from.
enum class OplEmulator : uint8_t { Nuked, Mame, Ken, Woody, Tatsuyuki };
// MAME's YM3812 core: written for this very chip, and, as the two cores
// that give it the chip's headroom, a third of Nuked's cost per second of
// sound, which keeps the still menu with music under 1 % of a core.
constexpr OplEmulator kDefaultOplEmulator = OplEmulator::Mame;

void Opl2Reset();
void Opl2WritePort(uint16_t port, uint8_t value);
uint8_t Opl2ReadPort(uint16_t port);
// Machine time has reached `t_ns`: the chip renders its sound up to then and
// hands it to the back end when the back end wants audio.
void Opl2RunUntil(int64_t t_ns);
// Told of every register write, with the timer interrupts delivered so far
// (the sim's --opl-log); nullptr for nobody. Kept across Opl2Reset.
using Opl2WriteObserver = void (*)(uint64_t tick, uint8_t reg, uint8_t value);
void Opl2SetObserver(Opl2WriteObserver observer);

// Chooses the emulator; takes effect at the next Opl2Reset.
void Opl2SetEmulator(OplEmulator emulator);
// The register file as last written (256 entries), for tests and tools.
const uint8_t* Opl2Registers();
// What the sound has cost: samples the emulator made since Opl2Reset. While
// every voice is keyed off and the sound stands still it makes none, and the
// back end is handed that still level.
int64_t Opl2SynthesizedSamples();

// Register writes kept in memory while on, for tests.
struct Opl2Write {
  uint64_t tick;  // TimerInterruptCount() at the write
  uint8_t reg;
  uint8_t value;
};
void Opl2KeepWrites(bool on);
std::vector<Opl2Write> Opl2TakeWrites();  // the writes since the last call

}  // namespace pc
