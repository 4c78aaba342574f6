// Printing from the viewer: 79 characters of each article line and CR LF,
// one write a line to the printer device opened at start-up.
#include "viewer/print.h"

#include <algorithm>
#include <array>
#include <string>

#include "content/content_store.h"
#include "content/content_tables.h"
#include "content/menu_state.h"
#include "pc/runtime.h"
#include "screen/screen.h"
#include "viewer/viewer.h"

namespace viewer {

namespace {

constexpr uint8_t kFrameAttr = 0x07;
constexpr uint8_t kTextAttr = 0x0C;
constexpr uint16_t kRawMode = 0x0020;

// The box's three rows from the screen's row 11 on (window rows vrow+11..13).
void DrawBox(const PrintBox& box) {
  const int row = state.ViewCell / 80 - state.WindowTop + 12;
  const int column = box.first_column;
  const int inner = static_cast<int>(box.text.size());
  const std::string bar(static_cast<size_t>(inner), '\xC4');
  screen::PutText(column, row, kFrameAttr, "\xDA" + bar + "\xBF");
  screen::PutText(column, row + 1, kFrameAttr, "\xB3");
  screen::PutText(column + 1, row + 1, kTextAttr, box.text);
  screen::PutText(column + 1 + inner, row + 1, kFrameAttr, "\xB3");
  screen::PutText(column, row + 2, kFrameAttr, "\xC0" + bar + "\xD9");
}

// Y or N, upper-cased; other keys and extended keys are dropped.
uint8_t ReadYesNo() {
  for (;;) {
    const uint8_t key = pc::UpperCase(pc::GetKey());
    if (key == 'Y' || key == 'N') return key;
    if (key == 0) pc::GetKey();
  }
}

bool PrintLine(const uint8_t* cells) {
  std::array<uint8_t, kPrintedColumns + 2> text;
  for (int c = 0; c < kPrintedColumns; ++c) {
    const uint8_t ch = cells[2 * c];
    text[static_cast<size_t>(c)] = ch < 32 ? static_cast<uint8_t>(' ') : ch;
  }
  text[kPrintedColumns] = '\r';
  text[kPrintedColumns + 1] = '\n';
  const auto written = pc::dos::Write(print.PrinterDevice, text.data(), static_cast<uint16_t>(text.size()));
  return written && *written == text.size();
}

}  // namespace

void PrinterInit() {
  print.PrinterDevice = pc::dos::Open("LPT1", pc::dos::Access::Write).value_or(0);
  const uint16_t info = pc::dos::GetDeviceInfo(print.PrinterDevice).value_or(0);
  pc::dos::SetDeviceInfo(print.PrinterDevice, static_cast<uint16_t>((info & 0x00FF) | kRawMode));
}

bool PrintArticle(const uint8_t* buffer, int32_t size) {
  bool ok = true;
  const int32_t lines = size / kLineBytes;
  int32_t available = lines;
  uint8_t* staging = nullptr;
  if (size > kHeldWholeBytes) {
    // No room for the block: nothing can be printed, and the reader is told.
    staging = pc::dos::Allocate(kStagingBytes / 16);
    if (staging == nullptr) return false;
    available = 0;
  }
  const content::MenuRecord& record = content::MenuTable[content::menu.CurrentMenu];
  content::SeekContent(content::store.ContentBase + record.BlockOffset[content::menu.CurrentItem],
                       pc::dos::Origin::Start);

  const uint8_t* line = buffer;
  for (int32_t l = 0; l < lines && ok; ++l, --available, line += kLineBytes) {
    if (available == 0) {
      // The article's next lines, at most 100, never past its end.
      const auto count = static_cast<uint16_t>(std::min<int32_t>(kStagingBytes, (lines - l) * kLineBytes));
      content::ReadContent(staging, count);
      content::Unscramble(staging, count);
      available = count / kLineBytes;
      line = staging;
    }
    ok = PrintLine(line);
  }
  if (staging != nullptr) pc::dos::Free(staging);
  // The printer takes the commit as the end of this print.
  const bool ended = pc::dos::Commit(print.PrinterDevice);
  return ok && ended;
}

void PrintDialog() {
  DrawBox(kConfirmBox);
  if (ReadYesNo() == 'Y') {
    Redraw();
    DrawBox(kProgressBox);
    if (!PrintArticle(state.Buffer, state.Size)) {
      DrawBox(kErrorBox);
      while (!pc::KeyWaiting()) {}
      pc::DiscardKeys();
    }
  }
  Redraw();
}

}  // namespace viewer
