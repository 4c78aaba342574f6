// The CUPS printer: a job of text/plain in UTF-8 per print, through libcups,
// on a connection of its own whose every wait is bounded. Any error of
// libcups or the scheduler is a failed write, told on stderr.
#include "host/printer/cups_printer.h"

#include <sys/socket.h>
#include <time.h>

#include "host/posix/host_output.h"
#include "host/posix/host_signals.h"
#include "host/printer/cups_library.h"
#include "host/printer/printer.h"

namespace host {

constexpr char kJobTitle[] = "Zulander article";
// libcups asks KeepWaiting this often whether to go on waiting.
constexpr double kWaitStepS = 0.2;

CupsPrinter::CupsPrinter(std::string destination, int timeout_ms)
    : destination_(std::move(destination)), timeout_ms_(timeout_ms) {}

CupsPrinter::~CupsPrinter() {
  if (job_ != 0) to_cancel_.push_back(job_);
  job_ = 0;
  Disconnect();
  CancelJobs();
  Disconnect();
}

int CupsPrinter::KeepWaiting(http_t* /*http*/, void* self) {
  auto* printer = static_cast<CupsPrinter*>(self);
  printer->gave_up_ = posix::StopSignalArrived() || MonotonicMs() >= printer->deadline_ms_;
  return printer->gave_up_ ? 0 : 1;
}

// Each exchange (a request and its answer, a piece of text sent) has the
// whole timeout to itself.
void CupsPrinter::Arm() {
  deadline_ms_ = MonotonicMs() + timeout_ms_;
  gave_up_ = false;
}

bool CupsPrinter::Connect() {
  if (http_) return true;
  Arm();
  http_ = lib_->Connect(lib_->Server(), lib_->Port(), nullptr, AF_UNSPEC, lib_->Encryption(), 1, timeout_ms_,
                        nullptr);
  if (http_) lib_->SetTimeout(http_, kWaitStepS, KeepWaiting, this);
  return http_ != nullptr;
}

void CupsPrinter::Disconnect() {
  if (http_) lib_->Close(http_);
  http_ = nullptr;
}

bool CupsPrinter::Write(std::span<const uint8_t> bytes) {
  lib_ = cups::Load();
  if (!lib_) return false;
  if (job_ == 0 && !StartJob()) return false;
  const std::string text = PrinterTextUtf8(bytes);
  Arm();
  if (lib_->WriteRequestData(http_, text.data(), text.size()) != HTTP_STATUS_CONTINUE) {
    return Fail("cannot send the text");
  }
  return true;
}

bool CupsPrinter::StartJob() {
  CancelJobs();  // what an earlier print left, when the scheduler did not answer then
  if (!Connect()) return Fail("cannot reach the CUPS scheduler");
  // The queue is looked up first, on this connection only (libcups'
  // own look-up falls back to a search of its own without our timeouts):
  // a scheduler that does not answer is found out before it could make a
  // job that nobody fills.
  if (destination_.empty()) {
    Arm();
    const char* name = lib_->GetDefault(http_);
    if (name == nullptr && (gave_up_ || lib_->LastError() > IPP_STATUS_ERROR_NOT_FOUND)) {
      return Fail("cannot look up the default destination");
    }
    if (name == nullptr) {
      posix::Warn("printer: CUPS has no default destination");
      Disconnect();
      return false;
    }
    destination_ = name;
  }
  ipp_t* request = lib_->NewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  const std::string uri = "ipp://localhost/printers/" + destination_;
  lib_->AddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  lib_->AddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                  "printer-name");
  Arm();
  lib_->Delete(lib_->DoRequest(http_, request, "/"));
  if (!gave_up_ && lib_->LastError() == IPP_STATUS_ERROR_NOT_FOUND) {
    posix::Warn("printer cups:%s: no CUPS queue named %s", destination_.c_str(), destination_.c_str());
    Disconnect();
    return false;
  }
  if (gave_up_ || lib_->LastError() > IPP_STATUS_OK_EVENTS_COMPLETE) return Fail("cannot look up the queue");
  Arm();
  job_ = lib_->CreateJob(http_, destination_.c_str(), kJobTitle, 0, nullptr);
  if (job_ == 0) return Fail("cannot create a job");
  Arm();
  if (lib_->StartDocument(http_, destination_.c_str(), job_, kJobTitle, CUPS_FORMAT_TEXT, 1) !=
      HTTP_STATUS_CONTINUE) {
    return Fail("cannot start the document");
  }
  return true;
}

bool CupsPrinter::EndJob() {
  if (job_ == 0) return true;
  Arm();
  if (lib_->FinishDocument(http_, destination_.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    return Fail("cannot finish the job");
  }
  if (!JobHoldsItsText()) return Fail("the job does not hold the text");
  job_ = 0;
  Disconnect();
  return true;
}

// The scheduler lists the job, not cancelled or aborted, with its text.
bool CupsPrinter::JobHoldsItsText() {
  Arm();
  cups_job_t* jobs = nullptr;
  const int count = lib_->GetJobs(http_, &jobs, destination_.c_str(), 1, CUPS_WHICHJOBS_ALL);
  bool held = false;
  for (int i = 0; i < count; ++i) {
    if (jobs[i].id != job_) continue;
    held = jobs[i].size > 0 && jobs[i].state != IPP_JSTATE_CANCELED && jobs[i].state != IPP_JSTATE_ABORTED;
  }
  if (count > 0) lib_->FreeJobs(count, jobs);
  return held && !gave_up_;
}

// Tells why on stderr and cancels the job, at once if the scheduler still
// answers, else at the next print or at the end.
bool CupsPrinter::Fail(const std::string& what) {
  if (!gave_up_) {
    posix::Warn("printer cups:%s: %s: %s", destination_.c_str(), what.c_str(), lib_->LastErrorString());
  } else if (posix::StopSignalArrived()) {
    posix::Warn("printer cups:%s: %s: stopped", destination_.c_str(), what.c_str());
  } else {
    posix::Warn("printer cups:%s: %s: no answer in %g s", destination_.c_str(), what.c_str(),
                timeout_ms_ / 1000.0);
  }
  if (job_ != 0) to_cancel_.push_back(job_);
  job_ = 0;
  Disconnect();  // in the middle of a request, or unanswered
  if (!gave_up_) CancelJobs();
  return false;
}

// A print that failed or never ended leaves no job in the queue.
void CupsPrinter::CancelJobs() {
  while (!to_cancel_.empty() && Connect()) {
    Arm();
    const ipp_status_t status = lib_->CancelJob2(http_, destination_.c_str(), to_cancel_.back(), 0);
    if (gave_up_ || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL) {
      Disconnect();
      return;  // the scheduler does not answer: another time
    }
    to_cancel_.pop_back();  // cancelled, or already ended
  }
}

}  // namespace host
