// Just enough of the PC for the engine: OPL2 ports that check every register
// write, and a tune table of one small tune for rotation to move through.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "music/tune_table.h"
#include "pc/clock.h"
#include "pc/ports.h"
#include "pc/runtime.h"

namespace {
int opl_index = -1;
pc::ExitStep exit_step = nullptr;
pc::InterruptHandler vectors[256] = {};

// One pattern, one line, two channels.
constexpr std::array<uint8_t, 88> MakeSmallTune() {
  std::array<uint8_t, 88> b{};
  const uint8_t head[] = {0x02,                                                        // speed 2
                          0x01, 0x21, 0x21, 0x10, 0x00, 0xF2, 0xF2, 0x44, 0x44, 0x00,  // instrument 1
                          0x00, 0x00, 0x00,                                            // end of list
                          0x01, 0x00};                                                 // order: pattern 0
  for (size_t i = 0; i < sizeof head; ++i) b[i] = head[i];
  b[16] = 80 + 17;  // pattern 0 follows the 64-byte pattern table
  const uint8_t line[] = {0x80, 0x00, 0x41, 0x10, 0x81, 0x45, 0x1C, 0x20};
  for (size_t i = 0; i < sizeof line; ++i) b[80 + i] = line[i];
  return b;
}
constexpr std::array<uint8_t, 88> kSmallTune = MakeSmallTune();
}  // namespace

namespace music {
const TuneRow TuneTable[kTuneCount] = {
    {kSmallTune.data(), kSmallTune.size(), {1, 'a'}}, {kSmallTune.data(), kSmallTune.size(), {1, 'b'}},
    {kSmallTune.data(), kSmallTune.size(), {1, 'c'}}, {kSmallTune.data(), kSmallTune.size(), {1, 'd'}},
    {kSmallTune.data(), kSmallTune.size(), {1, 'e'}}, {kSmallTune.data(), kSmallTune.size(), {1, 'f'}},
    {kSmallTune.data(), kSmallTune.size(), {1, 'g'}}, {kSmallTune.data(), kSmallTune.size(), {1, 'h'}},
    {kSmallTune.data(), kSmallTune.size(), {1, 'i'}}, {kSmallTune.data(), kSmallTune.size(), {1, 'j'}},
    {kSmallTune.data(), kSmallTune.size(), {1, 'k'}},
};
}  // namespace music

namespace pc {

void OutByte(uint16_t port, uint8_t value) {
  if (port == 0x388) {
    opl_index = value;
  } else if (port == 0x389) {
    // Every write follows its index; the engine knows no register above F5h.
    if (opl_index < 0x01 || opl_index > 0xF5) std::abort();
    opl_index = -1;
  }
}
uint8_t InByte(uint16_t) { return 0; }
void DisableInterrupts() {}
void EnableInterrupts() {}
void Delay(uint16_t) {}
InterruptHandler GetVector(uint8_t v) { return vectors[v]; }
void SetVector(uint8_t v, InterruptHandler h) { vectors[v] = h; }
ExitStep CurrentExitStep() { return exit_step; }
void SetExitStep(ExitStep step) { exit_step = step; }

}  // namespace pc
