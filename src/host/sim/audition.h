// `zulander-sim --rad`: one tune through the replay engine and the 50 Hz
// player alone, with no menus.
#pragma once

#include <cstdint>
#include <span>

namespace host::sim {

// Plays a tune body (a RAD version 1 file from its flags byte on) for
// `seconds` of machine time, then silences the chip and puts the timer back.
void AuditionTune(std::span<const uint8_t> body, int seconds);

}  // namespace host::sim
