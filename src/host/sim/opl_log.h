// --opl-log: one line per chip register write, "tick,register,value" in
// hex, tick = timer interrupts since start.
#pragma once

#include <string>

namespace host::sim {

bool OpenOplLog(const std::string& path);
void CloseOplLog();

}  // namespace host::sim
