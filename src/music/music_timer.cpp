// The 50 Hz music timer on interrupt 08h, chained to the system's handler at
// its usual average rate.
#include "music/music.h"

#include "pc/machine.h"
#include "pc/ports.h"
#include "pc/runtime.h"

namespace music {
namespace {

struct TimerState {
  bool TimerInstalled = false;
  pc::InterruptHandler SavedTimerVector = nullptr;
  pc::ExitStep SavedExitStep = nullptr;
  uint16_t TimerDivisor = 0;
  uint16_t TickAccumulator = 0;
};
TimerState timer;

void ProgramTimer(uint16_t divisor) {
  pc::OutByte(0x43, 0x36);
  pc::OutByte(0x40, static_cast<uint8_t>(divisor & 0xFF));
  pc::OutByte(0x40, static_cast<uint8_t>(divisor >> 8));
}

void MusicTimerHandler() {
  timer.TickAccumulator = static_cast<uint16_t>(timer.TickAccumulator + timer.TimerDivisor);
  const bool wrapped = timer.TickAccumulator < timer.TimerDivisor;
  if (wrapped) {
    timer.SavedTimerVector();
  } else {
    pc::OutByte(0x20, 0x20);
  }
}

void RemoveMusicTimer() {
  if (!timer.TimerInstalled) return;
  pc::DisableInterrupts();
  pc::SetVector(0x08, timer.SavedTimerVector);
  ProgramTimer(0);
  pc::EnableInterrupts();
  timer.TimerInstalled = false;
}

}  // namespace

void InstallMusicTimer() {
  if (timer.TimerInstalled) return;
  pc::DisableInterrupts();
  timer.SavedTimerVector = pc::GetVector(0x08);
  timer.SavedExitStep = pc::CurrentExitStep();
  pc::SetExitStep(MusicExit);
  pc::SetVector(0x08, MusicTimerHandler);
  timer.TimerDivisor = static_cast<uint16_t>(1193080 / 50);
  ProgramTimer(timer.TimerDivisor);
  timer.TickAccumulator = 0;
  timer.TimerInstalled = true;
  pc::EnableInterrupts();
}

void MusicExit() {
  pc::SetExitStep(timer.SavedExitStep);
  RemoveMusicTimer();
}

void PlayTune(uint8_t /*n*/) {}

}  // namespace music

namespace music {
void AuditionTune(std::span<const uint8_t> /*body*/, int /*seconds*/) {}
}  // namespace music
