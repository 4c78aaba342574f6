// Just enough of the PC for the engine: OPL2 ports that check every register
// write, and a tune table of one small tune for rotation to move through.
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

constexpr uint32_t kSmallTuneBytes = 88;
}  // namespace

namespace music {
const TuneRow TuneTable[kTuneCount] = {
    {0, kSmallTuneBytes, {1, 'a'}}, {0, kSmallTuneBytes, {1, 'b'}}, {0, kSmallTuneBytes, {1, 'c'}},
    {0, kSmallTuneBytes, {1, 'd'}}, {0, kSmallTuneBytes, {1, 'e'}}, {0, kSmallTuneBytes, {1, 'f'}},
    {0, kSmallTuneBytes, {1, 'g'}}, {0, kSmallTuneBytes, {1, 'h'}}, {0, kSmallTuneBytes, {1, 'i'}},
    {0, kSmallTuneBytes, {1, 'j'}}, {0, kSmallTuneBytes, {1, 'k'}},
};
// One small tune at offset 0: one pattern, one line, two channels.
const uint8_t TuneBodies[kTuneBodyBytes] = {
    0x02,                                                        // speed 2
    0x01, 0x21, 0x21, 0x10, 0x00, 0xF2, 0xF2, 0x44, 0x44, 0x00,  // instrument 1
    0x00, 0x00, 0x00,                                            // end of list
    0x01, 0x00,                                                  // order: pattern 0
    80 + 17, 0,  // pattern 0 follows the 64-byte pattern table
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x80, 0x00, 0x41, 0x10, 0x81, 0x45, 0x1C, 0x20,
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
