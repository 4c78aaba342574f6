// A printer that appends every byte to a file (or a pipe, a device).
#pragma once

#include <string>

#include "pc/printer.h"

namespace host {

class FilePrinter final : public pc::PrinterSink {
 public:
  // Opens path for appending at once, never truncating it and never through
  // a link planted in its place; if that fails every write fails. A write
  // that makes no progress for `timeout_ms` (a pipe nobody reads) fails.
  FilePrinter(std::string path, int timeout_ms);
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  bool Write(std::span<const uint8_t> bytes) override;
  // Each write went out at once: nothing is left to finish.
  bool EndJob() override { return true; }

 private:
  bool Fail(int error);

  std::string path_;
  int timeout_ms_;
  int fd_ = -1;
  int open_error_ = 0;
};

}  // namespace host
