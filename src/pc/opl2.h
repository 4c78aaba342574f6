// The OPL2 FM chip at ports 388h/389h: register file, timers and status, and
// the sound it makes.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

constexpr int kOplRateHz = 49716;

void Opl2Reset();
void Opl2WritePort(uint16_t port, uint8_t value);
uint8_t Opl2ReadPort(uint16_t port);
// Machine time has reached `t_ns`: the chip renders its sound up to then and
// hands it to the back end when the back end wants audio.
void Opl2RunUntil(int64_t t_ns);
// Logs every register write as "tick,register,value" (hex) to `path`.
bool Opl2OpenLog(const std::string& path);

}  // namespace pc
