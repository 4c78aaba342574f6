// The OPL2 FM chip at ports 388h/389h: register file, timers and status, and
// the sound it makes.
#pragma once

#include <cstdint>

namespace pc {

constexpr int kOplRateHz = 49716;

void Opl2Reset();
void Opl2WritePort(uint16_t port, uint8_t value);
uint8_t Opl2ReadPort(uint16_t port);
// Machine time has reached `t_ns`: the chip renders its sound up to then.
void Opl2RunUntil(int64_t t_ns);

}  // namespace pc
