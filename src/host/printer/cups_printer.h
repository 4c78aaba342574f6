// A printer that sends each print as one job to a CUPS destination.
#pragma once

#include <cups/cups.h>

#include <span>
#include <string>
#include <vector>

#include "host/printer_text.h"
#include "pc/printer.h"

namespace host {

namespace cups {
struct Library;
}

// Every exchange with the scheduler has `timeout_ms` to be answered, and a
// stop signal ends the wait; a job that failed is cancelled, later if the
// scheduler does not answer then.
class CupsPrinter final : public pc::PrinterSink {
 public:
  // An empty `destination`: the default one, looked up at the first print.
  CupsPrinter(std::string destination, int timeout_ms);
  ~CupsPrinter() override;
  CupsPrinter(const CupsPrinter&) = delete;
  CupsPrinter& operator=(const CupsPrinter&) = delete;

  // The first write of a print creates its job; each write is sent at once.
  bool Write(std::span<const uint8_t> bytes) override;
  // Finishes the job and checks that the scheduler holds its text: only
  // now does the scheduler print it.
  bool EndJob() override;

 private:
  void Arm();
  bool Connect();
  void Disconnect();
  bool StartJob();
  bool JobHoldsItsText();
  bool Fail(const std::string& what);
  void CancelJobs();
  // Called by libcups at each short wait: false gives up.
  static int KeepWaiting(http_t* http, void* self);

  std::string destination_;
  int timeout_ms_;
  const cups::Library* lib_ = nullptr;
  http_t* http_ = nullptr;
  int64_t deadline_ms_ = 0;  // of the exchange under way
  bool gave_up_ = false;     // KeepWaiting said no
  int job_ = 0;              // the job being sent, 0 between prints
  std::vector<int> to_cancel_;
};

}  // namespace host
