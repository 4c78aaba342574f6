// The OPL2 replay engine, its timer, volume fades and tune sequencing: the
// music's state and every operation the rest of the program may call.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "pc/clock.h"
#include "pc/runtime.h"

namespace music {

constexpr uint16_t OplPort = 0x388;
constexpr std::array<uint8_t, 9> OperatorOffsets = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
// F-numbers of notes 1-12 (C sharp up to the C above); 0 is not a note.
constexpr std::array<uint16_t, 13> FNumberTable = {0,   363, 385, 408, 432, 458, 485,
                                                   514, 544, 577, 611, 647, 686};
constexpr uint32_t PublishedHeaderLength = 17;
constexpr int32_t kNoLine = -1;  // LinePointer: the pattern has no further stored lines

struct ChannelState {
  uint8_t ModLevel = 0;
  uint8_t CarLevel = 0;
  uint8_t FreqLow = 0;
  uint8_t KeyBlock = 0;
  uint8_t Connection = 0;
  uint8_t ToneSlideSpeed = 0;
  uint16_t ToneSlideTarget = 0;
  bool ToneSlideOn = false;
  int8_t PitchSlide = 0;
  int8_t VolumeSlide = 0;
};

// An instrument slot keeps its own copy of the record a tune defined: bodies
// never change, so the copy plays exactly as the record would, and a slot
// outlives a body that came from outside (an audition, the fuzzer).
struct InstrumentSlot {
  bool Defined = false;
  std::array<uint8_t, 11> Record{};
};

struct State {
  // Replay engine.
  std::span<const uint8_t> Body;
  uint8_t Speed = 0;
  uint8_t SpeedCounter = 0;
  uint8_t OrderLength = 0;
  uint32_t OrderStart = 0;
  uint32_t PatternTableStart = 0;
  uint16_t OrderPosition = 0;
  uint8_t CurrentLine = 0;
  int32_t LinePointer = kNoLine;
  std::array<ChannelState, 9> Channels{};
  std::array<InstrumentSlot, 32> InstrumentSlots{};  // 1-31 used
  uint8_t MasterVolume = 64;
  bool Playing = false;
  bool OplPresent = false;

  // Timer, fades and sequencing.
  bool TimerInstalled = false;
  pc::InterruptHandler SavedTimerVector = nullptr;
  pc::ExitStep SavedExitStep = nullptr;
  uint16_t TimerDivisor = 0;
  uint16_t TickAccumulator = 0;
  bool TickEveryInterrupt = false;
  bool MusicOff = false;
  int16_t MusicFadeStep = 0;
  uint8_t MusicFadeTarget = 0;
  uint8_t MusicFadeFraction = 0;
  bool NextTunePending = false;
  bool RotateMusic = false;
  uint8_t CurrentTune = 4;
  bool InTimerInterrupt = false;  // chip writes need no cli/sti of their own

  // The music menu's volume setting: 0 (off) or 34, 36 ... 64.
  uint16_t MusicVolume = 64;
};
inline State state;

// Chip access and the replay engine.
void OplWrite(uint8_t index, uint8_t value);
void DetectOpl();
uint8_t StartTune(std::span<const uint8_t> body);  // 0 started, 1 no chip, 2 no timer
void StopMusic();
void SilenceChip();
void PlayerTick();
void SetChannelVolume(int ch, uint8_t v);
void RefreshAllVolumes();
void WritePitch(int ch, uint16_t pitch);
uint16_t PitchValue(int ch);

// Timer, fades and sequencing.
void MusicTimerHandler();
void RemoveMusicTimer();
void SetMasterVolume(uint8_t v);
void FadeMusicTo(uint8_t target, uint8_t ticks);
bool MusicFadeTick();  // the fade step; true when it started another tune
void OnTuneEnd();
void OnMusicFadeDone();

}  // namespace music
