// What the rest of the program uses of the music: the timer that drives it,
// its exit step and the choice of tune.
#pragma once

#include <cstdint>
#include <span>

namespace music {

void InstallMusicTimer();   // registers MusicExit; hooks interrupt 08h
void MusicExit();
void PlayTune(uint8_t n);   // 0-10, or 255 for CurrentTune

// Plays one tune body (a RAD version 1 file from its flags byte on) through
// the engine and the 50 Hz player for `seconds` of machine time.
void AuditionTune(std::span<const uint8_t> body, int seconds);

}  // namespace music
