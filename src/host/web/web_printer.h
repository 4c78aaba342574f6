// The page's printer: each print goes, as text, to the browser's print
// dialog.
#pragma once

#include <string>

#include "pc/printer.h"

namespace host::web {

class WebPrinter final : public pc::PrinterSink {
 public:
  bool Write(std::span<const uint8_t> bytes) override;
  bool EndJob() override;

 private:
  std::string text_;  // the print so far, in UTF-8
};

}  // namespace host::web
