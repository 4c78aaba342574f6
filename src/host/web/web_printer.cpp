// The page's printer: code page 437 turned into Unicode, the whole print
// handed to the page at its end.
#include "host/web/web_printer.h"

#include "host/printer_text.h"
#include "host/web/page.h"

namespace host::web {

bool WebPrinter::Write(std::span<const uint8_t> bytes) {
  text_ += PrinterTextUtf8(bytes);
  return true;
}

bool WebPrinter::EndJob() {
  page::Print(text_);
  text_.clear();
  return true;
}

}  // namespace host::web
