// The 50 Hz music timer on interrupt 08h, chained to the system's handler at
// its usual average rate; master-volume fades and the rotation of tunes.
#include "music/engine.h"
#include "music/music.h"
#include "music/tune_table.h"
#include "pc/ports.h"

namespace music {
namespace {

// PIT input clock; divided by 50 it gives divisor 23861.
constexpr uint32_t kDividendHz = 1193080;

void ProgramTimer(uint16_t divisor) {
  pc::OutByte(0x43, 0x36);
  pc::OutByte(0x40, static_cast<uint8_t>(divisor & 0xFF));
  pc::OutByte(0x40, static_cast<uint8_t>(divisor >> 8));
}

}  // namespace

void MusicTimerHandler() {
  // The accumulator gains the divisor each interrupt and wraps once per 65536 counts, when the
  // system's handler is due: 23861, 47722, then 71583 wraps to 6047, so it chains about every 2.75
  // interrupts.
  state.TickAccumulator = static_cast<uint16_t>(state.TickAccumulator + state.TimerDivisor);
  const bool wrapped = state.TickAccumulator < state.TimerDivisor;
  if ((state.TickEveryInterrupt || wrapped) && !state.MusicOff) {
    state.InTimerInterrupt = true;
    PlayerTick();
    state.InTimerInterrupt = false;
  }
  // Without a chained call, this handler sends the end-of-interrupt to port 20h itself.
  if (wrapped && state.SavedTimerVector) {
    state.SavedTimerVector();
  } else {
    pc::OutByte(0x20, 0x20);
  }
}

void InstallMusicTimer() {
  if (state.TimerInstalled) return;
  DetectOpl();
  // Interrupts stay off until vector, exit step and divisor are set, so the handler never runs
  // half-installed.
  pc::DisableInterrupts();
  state.SavedTimerVector = pc::GetVector(0x08);
  state.SavedExitStep = pc::CurrentExitStep();
  pc::SetExitStep(MusicExit);
  pc::SetVector(0x08, MusicTimerHandler);
  state.TimerDivisor = static_cast<uint16_t>(kDividendHz / 50);
  ProgramTimer(state.TimerDivisor);
  state.TickAccumulator = 0;
  state.TimerInstalled = true;
  pc::EnableInterrupts();
}

void RemoveMusicTimer() {
  if (!state.TimerInstalled) return;
  pc::DisableInterrupts();
  pc::SetVector(0x08, state.SavedTimerVector);
  // Divisor 0 restores the standard 65536-count period.
  ProgramTimer(0);
  pc::EnableInterrupts();
  state.TimerInstalled = false;
}

void MusicExit() {
  pc::SetExitStep(state.SavedExitStep);
  StopMusic();
  RemoveMusicTimer();
}

void PlayTune(uint8_t n) {
  // 255 means the current tune; any other number past the table is ignored.
  if (n == 255) n = state.CurrentTune;
  if (n >= kTuneCount) return;
  (void)StartTune(TuneBody(n));
}

void SetMasterVolume(uint8_t v) {
  if (v > 64) return;
  state.MusicFadeStep = 0;
  state.MasterVolume = v;
  RefreshAllVolumes();
}

void FadeMusicTo(uint8_t target, uint8_t ticks) {
  if (state.Playing && ticks != 0 && state.MasterVolume != target && target <= 64) {
    state.MusicFadeFraction = 0;
    // The step is 1/256 volume units per tick, positive when fading down: 64 to 32 over 32 ticks
    // gives 32*256/32 = 256, one unit a tick; when no fade can run the music stops instead.
    state.MusicFadeStep = static_cast<int16_t>((static_cast<int>(state.MasterVolume) - target) * 256 / ticks);
    state.MusicFadeTarget = target;
  } else {
    StopMusic();
  }
}

bool MusicFadeTick() {
  if (state.MusicFadeStep == 0) return false;
  bool ended;
  if (state.MusicFadeStep > 0) {
    // The low byte carries the fraction between ticks: step 384 takes 1 unit, then 2, leaving
    // fraction 0; overshooting the target (or 0) ends the fade at exactly the target.
    const unsigned t = state.MusicFadeFraction + static_cast<unsigned>(state.MusicFadeStep);
    state.MusicFadeFraction = static_cast<uint8_t>(t & 0xFF);
    const int v = state.MasterVolume - static_cast<int>(t >> 8);
    ended = v < 0 || v < state.MusicFadeTarget;
    state.MasterVolume = static_cast<uint8_t>(v);
  } else {
    const unsigned t = state.MusicFadeFraction + static_cast<unsigned>(-state.MusicFadeStep);
    state.MusicFadeFraction = static_cast<uint8_t>(t & 0xFF);
    const int v = state.MasterVolume + static_cast<int>(t >> 8);
    ended = v > 255 || v > state.MusicFadeTarget;
    state.MasterVolume = static_cast<uint8_t>(v);
  }
  if (ended) {
    state.MasterVolume = state.MusicFadeTarget;
    state.MusicFadeStep = 0;
    if (state.NextTunePending) {
      OnMusicFadeDone();
      // Returns early because OnMusicFadeDone sets the volume itself.
      return true;
    }
  }
  RefreshAllVolumes();
  return false;
}

void OnTuneEnd() {
  FadeMusicTo(32, 32);
  state.NextTunePending = true;
}

void OnMusicFadeDone() {
  state.NextTunePending = false;
  StopMusic();
  SetMasterVolume(64);
  state.CurrentTune = static_cast<uint8_t>((state.CurrentTune + 1) % kTuneCount);
  PlayTune(state.CurrentTune);
}

}  // namespace music
