// The host setting that chooses what stands behind LPT1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pc/printer.h"

namespace host {

constexpr char kPrinterHelp[] =
    "  --printer DEST   where printed articles go (also ZULANDER_PRINTER):\n"
    "                   cups:QUEUE  one job per article on that CUPS queue\n"
    "                   cups:       the default CUPS destination\n"
    "                   FILE        appended to FILE as code page 437 text\n";

// How long a printer may take nothing (a pipe nobody reads, a scheduler that
// does not answer) before the print fails; ZULANDER_PRINTER_TIMEOUT (in
// seconds) sets another.
constexpr int kPrinterTimeoutMs = 5000;

// The monotonic clock in milliseconds, for the printers' deadlines.
int64_t MonotonicMs();

// DEST as given by --printer; "" takes ZULANDER_PRINTER, and then, if
// system_default, the default CUPS destination. Without any of these there
// is no printer: every write fails, as an off-line printer's does.
std::unique_ptr<pc::PrinterSink> OpenPrinter(std::string dest, bool system_default);

}  // namespace host
