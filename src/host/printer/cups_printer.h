// A printer that sends each print as one job to a CUPS destination.
#pragma once

#include <span>
#include <string>

#include "pc/printer.h"

namespace host {

// The printer's code page 437 bytes as UTF-8 text; CR, LF and the other
// control bytes stay as they are.
std::string PrinterTextUtf8(std::span<const uint8_t> bytes);

namespace cups {
struct Library;
}

class CupsPrinter final : public pc::PrinterSink {
 public:
  // An empty `destination`: the default one, looked up at the first print.
  explicit CupsPrinter(std::string destination);
  ~CupsPrinter() override;
  CupsPrinter(const CupsPrinter&) = delete;
  CupsPrinter& operator=(const CupsPrinter&) = delete;

  // The first write of a print creates its job; each write is sent at once.
  bool Write(std::span<const uint8_t> bytes) override;
  // Finishes the job: only now does the scheduler print it.
  bool EndJob() override;

 private:
  bool Fail(const char* what);
  void CancelJob();

  std::string destination_;
  const cups::Library* lib_ = nullptr;
  int job_ = 0;  // the job being sent, 0 between prints
};

}  // namespace host
