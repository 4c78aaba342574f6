// What the rest of the program uses of the music: the timer that drives it,
// its exit step and the choice of tune.
#pragma once

#include <cstdint>

namespace music {

void InstallMusicTimer();  // registers MusicExit; hooks interrupt 08h
void MusicExit();
void PlayTune(uint8_t n);  // 0-10, or 255 for CurrentTune

}  // namespace music
