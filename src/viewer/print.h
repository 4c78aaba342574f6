// Printing an article from the viewer on the printer at LPT1: the device,
// the confirmation, progress and error boxes, and the printed lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/dos.h"

namespace viewer {

constexpr int kPrintedColumns = 79;        // cell 79 never reaches the printer
constexpr uint16_t kStagingBytes = 16000;  // 100 lines of a long article

// The boxes stand on screen rows 11..13; their first column, 1-based.
struct PrintBox {
  int first_column;
  std::string_view text;
};
constexpr PrintBox kConfirmBox = {24, "  Print - Are you sure? (Y/N)  "};
constexpr PrintBox kProgressBox = {32, "  Printing...  "};
constexpr PrintBox kErrorBox = {31, "  Print error !  "};
static_assert(kConfirmBox.text.size() + 2 == 33 && kProgressBox.text.size() + 2 == 17 &&
              kErrorBox.text.size() + 2 == 19);

struct PrintState {
  pc::dos::Handle PrinterDevice = 0;
};
inline PrintState print;

// Start-up: opens LPT1 for writing and switches it to raw mode.
void PrinterInit();

// Prints the article of size bytes (the current menu item's block, held
// whole in buffer or, when longer than the buffer, read from the content
// file); false when a write to the printer failed.
bool PrintArticle(const uint8_t* buffer, int32_t size);

// F10 in the viewer: asks, prints the viewer's article, reports a failure,
// and redraws the view.
void PrintDialog();

}  // namespace viewer
