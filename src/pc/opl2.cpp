// The OPL2's register file. (Timers, status and sound come with the music.)
#include "pc/opl2.h"

#include <array>

namespace pc {
namespace {
struct Opl2State {
  uint8_t index = 0;
  std::array<uint8_t, 256> registers{};
};
Opl2State opl2;
}  // namespace

void Opl2Reset() { opl2 = Opl2State{}; }

void Opl2WritePort(uint16_t port, uint8_t value) {
  if (port == 0x388) {
    opl2.index = value;
  } else {
    opl2.registers[opl2.index] = value;
  }
}

uint8_t Opl2ReadPort(uint16_t /*port*/) { return 0; }
void Opl2RunUntil(int64_t /*t_ns*/) {}
bool Opl2OpenLog(const std::string& /*path*/) { return false; }

}  // namespace pc
