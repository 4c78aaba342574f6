// The CUPS printer: a job of text/plain in UTF-8 per print, through libcups.
// Any error of libcups or the scheduler is a failed write, told on stderr.
#include "host/printer/cups_printer.h"

#include <cstdio>

#include "charset/cp437.h"
#include "host/printer/cups_library.h"

namespace host {

constexpr char kJobTitle[] = "Zulander article";

std::string PrinterTextUtf8(std::span<const uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() * 3);
  for (const uint8_t b : bytes) {
    if (b < 0x20) {
      text += static_cast<char>(b);
    } else {
      text += cp437::EncodeUtf8(cp437::kToUnicode[b]);
    }
  }
  return text;
}

namespace {

// The system's default CUPS destination, or "" when there is none.
std::string DefaultCupsDestination(const cups::Library& lib) {
  cups_dest_t* dest = lib.GetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (dest == nullptr) return "";
  std::string name = dest->name;
  lib.FreeDests(1, dest);
  return name;
}

}  // namespace

CupsPrinter::CupsPrinter(std::string destination) : destination_(std::move(destination)) {}

CupsPrinter::~CupsPrinter() { CancelJob(); }

bool CupsPrinter::Write(std::span<const uint8_t> bytes) {
  lib_ = cups::Load();
  if (!lib_) return false;
  if (job_ == 0) {
    if (destination_.empty()) destination_ = DefaultCupsDestination(*lib_);
    if (destination_.empty()) {
      std::fprintf(stderr, "printer: CUPS has no default destination\n");
      return false;
    }
    job_ = lib_->CreateJob(CUPS_HTTP_DEFAULT, destination_.c_str(), kJobTitle, 0, nullptr);
    if (job_ == 0) return Fail("cannot create a job");
    if (lib_->StartDocument(CUPS_HTTP_DEFAULT, destination_.c_str(), job_, kJobTitle, CUPS_FORMAT_TEXT, 1) !=
        HTTP_STATUS_CONTINUE) {
      return Fail("cannot start the document");
    }
  }
  const std::string text = PrinterTextUtf8(bytes);
  if (lib_->WriteRequestData(CUPS_HTTP_DEFAULT, text.data(), text.size()) != HTTP_STATUS_CONTINUE) {
    return Fail("cannot send the text");
  }
  return true;
}

bool CupsPrinter::EndJob() {
  if (job_ == 0) return true;
  if (lib_->FinishDocument(CUPS_HTTP_DEFAULT, destination_.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    return Fail("cannot finish the job");
  }
  job_ = 0;
  return true;
}

bool CupsPrinter::Fail(const char* what) {
  std::fprintf(stderr, "printer cups:%s: %s: %s\n", destination_.c_str(), what, lib_->LastErrorString());
  CancelJob();
  return false;
}

// A print that failed or never ended leaves no half job in the queue.
void CupsPrinter::CancelJob() {
  if (job_ == 0) return;
  lib_->CancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), job_, 0);
  job_ = 0;
}

}  // namespace host
