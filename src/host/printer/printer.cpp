// Choosing the printer: --printer, ZULANDER_PRINTER, the default CUPS
// destination (looked up at the first print), or none.
#include "host/printer/printer.h"

#include <time.h>

#include <cmath>
#include <cstdlib>

#include "host/posix/host_output.h"
#include "host/printer/cups_printer.h"
#include "host/printer/file_printer.h"

namespace host {
namespace {

// "cups:" with nothing after it leaves an empty queue name, which CupsPrinter takes as the default
// destination.
constexpr std::string_view kCupsPrefix = "cups:";

// Stands in when no printer was chosen: every write warns with the reason and fails, while EndJob
// succeeds because no job was ever started.
class NoPrinter final : public pc::PrinterSink {
 public:
  explicit NoPrinter(std::string reason) : reason_(std::move(reason)) {}
  bool Write(std::span<const uint8_t> /*bytes*/) override {
    posix::Warn("printer: %s", reason_.c_str());
    return false;
  }
  bool EndJob() override { return true; }

 private:
  std::string reason_;
};

// ZULANDER_PRINTER_TIMEOUT seconds, else the default.
int TimeoutMs() {
  const char* setting = std::getenv("ZULANDER_PRINTER_TIMEOUT");
  char* end = nullptr;
  // strtod must consume the whole string, and the value must lie in (0, 3600]; the negated form
  // also turns NaN away. For example, "2.5" gives 2500 ms, while "0", "-1" and "5s" all give
  // kPrinterTimeoutMs.
  const double seconds = setting ? std::strtod(setting, &end) : 0;
  if (!setting || end == setting || *end != '\0' || !(seconds > 0 && seconds <= 3600))
    return kPrinterTimeoutMs;
  return static_cast<int>(std::lround(seconds * 1000));
}

}  // namespace

int64_t MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Nanoseconds are truncated to whole milliseconds.
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1'000'000;
}

std::unique_ptr<pc::PrinterSink> OpenPrinter(std::string dest, bool system_default) {
  // The order is: the argument, then ZULANDER_PRINTER, then the default CUPS destination if
  // system_default is set. For example, "cups:laser" gives CupsPrinter("laser"), and "/tmp/out"
  // gives FilePrinter.
  if (dest.empty()) {
    if (const char* setting = std::getenv("ZULANDER_PRINTER")) dest = setting;
  }
  if (dest.empty() && system_default) return std::make_unique<CupsPrinter>("", TimeoutMs());
  if (dest.empty()) return std::make_unique<NoPrinter>("none chosen (--printer DEST or ZULANDER_PRINTER)");
  if (!dest.starts_with(kCupsPrefix)) return std::make_unique<FilePrinter>(dest, TimeoutMs());
  return std::make_unique<CupsPrinter>(dest.substr(kCupsPrefix.size()), TimeoutMs());
}

}  // namespace host
