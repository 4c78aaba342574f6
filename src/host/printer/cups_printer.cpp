// The CUPS printer: a job of text/plain in UTF-8 per print, through libcups.
// Any error of libcups or the scheduler is a failed write, told on stderr.
#include "host/printer/cups_printer.h"

#include <cups/cups.h>

#include <cstdio>

#include "charset/cp437.h"

namespace host {

constexpr char kJobTitle[] = "Zulander article";

std::string PrinterTextUtf8(std::span<const uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() * 3);
  for (const uint8_t b : bytes) {
    if (b < 0x20) {
      text += char(b);
    } else {
      text += cp437::EncodeUtf8(cp437::kToUnicode[b]);
    }
  }
  return text;
}

std::string DefaultCupsDestination() {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (dest == nullptr) return "";
  std::string name = dest->name;
  cupsFreeDests(1, dest);
  return name;
}

CupsPrinter::CupsPrinter(std::string destination) : destination_(std::move(destination)) {}

CupsPrinter::~CupsPrinter() { CancelJob(); }

bool CupsPrinter::Write(std::span<const uint8_t> bytes) {
  if (job_ == 0) {
    job_ = cupsCreateJob(CUPS_HTTP_DEFAULT, destination_.c_str(), kJobTitle, 0, nullptr);
    if (job_ == 0) return Fail("cannot create a job");
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, destination_.c_str(), job_, kJobTitle, CUPS_FORMAT_TEXT, 1) !=
        HTTP_STATUS_CONTINUE) {
      return Fail("cannot start the document");
    }
  }
  const std::string text = PrinterTextUtf8(bytes);
  if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, text.data(), text.size()) != HTTP_STATUS_CONTINUE) {
    return Fail("cannot send the text");
  }
  return true;
}

bool CupsPrinter::EndJob() {
  if (job_ == 0) return true;
  if (cupsFinishDocument(CUPS_HTTP_DEFAULT, destination_.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    return Fail("cannot finish the job");
  }
  job_ = 0;
  return true;
}

bool CupsPrinter::Fail(const char* what) {
  std::fprintf(stderr, "printer cups:%s: %s: %s\n", destination_.c_str(), what, cupsLastErrorString());
  CancelJob();
  return false;
}

// A print that failed or never ended leaves no half job in the queue.
void CupsPrinter::CancelJob() {
  if (job_ == 0) return;
  cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), job_, 0);
  job_ = 0;
}

}  // namespace host
