// The OPL2 register log: the chip's write observer, written to a file.
#include "host/sim/opl_log.h"

#include <cstdio>

#include "pc/opl2.h"

namespace host::sim {
namespace {

std::FILE* log_file = nullptr;

void LogWrite(uint64_t tick, uint8_t reg, uint8_t value) {
  std::fprintf(log_file, "%llx,%x,%x\n", static_cast<unsigned long long>(tick), reg, value);
}

}  // namespace

bool OpenOplLog(const std::string& path) {
  CloseOplLog();
  log_file = std::fopen(path.c_str(), "w");
  if (!log_file) return false;
  pc::Opl2SetObserver(LogWrite);
  return true;
}

void CloseOplLog() {
  pc::Opl2SetObserver(nullptr);
  if (log_file) std::fclose(log_file);
  log_file = nullptr;
}

}  // namespace host::sim
