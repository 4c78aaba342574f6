// LPT1 as DOS sees it: the device names that reach it, its device
// information word, and the bytes it passes on to the host's sink.
#include "pc/printer.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "pc/clock.h"
#include "pc/devices.h"

namespace pc::devices {
namespace {

// A character device (bit 7) that is not at its end (bit 6); the high byte
// is the driver's attribute word, bit 15: a character device.
constexpr uint16_t kPowerOnInfo = 0x80C0;

struct PrinterState {
  uint16_t info = kPowerOnInfo;
};
PrinterState printer;

}  // namespace

bool IsPrinterName(const std::string& path) {
  std::string name = path;
  if (name.ends_with(':')) name.pop_back();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name == "LPT1" || name == "PRN";
}

// The raw bit (5) is kept for the program to read back; the host's sink
// takes the bytes as they come in either mode.
uint16_t PrinterInfo() { return printer.info; }
void SetPrinterInfo(uint8_t low_byte) {
  printer.info = static_cast<uint16_t>((printer.info & 0xFF00) | low_byte | 0x80);
}

bool PrinterWrite(std::span<const uint8_t> bytes) {
  PrinterSink* sink = CurrentConfig().printer;
  return sink != nullptr && sink->Write(bytes);
}

// With no sink nothing was printed, so there is nothing to finish.
bool PrinterEndJob() {
  PrinterSink* sink = CurrentConfig().printer;
  return sink == nullptr || sink->EndJob();
}

void ResetPrinter() { printer = PrinterState{}; }

}  // namespace pc::devices
