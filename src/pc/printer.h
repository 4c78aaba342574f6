// The printer at LPT1: a DOS character device in front of a byte sink that
// the host supplies (a file, a print queue).
#pragma once

#include <cstdint>
#include <span>

namespace pc {

class PrinterSink {
 public:
  virtual ~PrinterSink() = default;

  // Takes the bytes at once, or reports that the printer failed (off line,
  // out of paper, a queue that refused them).
  virtual bool Write(std::span<const uint8_t> bytes) = 0;

  // Everything written since the last end is one print: finishes it. False
  // when that print could not be completed.
  virtual bool EndJob() = 0;
};

}  // namespace pc
