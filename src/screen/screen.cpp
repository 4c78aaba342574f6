// Screen services: modes, the program's font, cursor, scroll origin, the
// palette and the fades shared with the timer tick.
#include "screen/screen.h"

#include <algorithm>

#include "pc/keyboard.h"
#include "pc/ports.h"
#include "pc/runtime.h"
#include "pc/video.h"
#include "screen/text_screen.h"

namespace screen {
namespace {

constexpr Palette MakeTextPalette() {
  Palette p{};
  for (int n = 0; n < 64; ++n) {
    // Each of the 64 entries takes two bits per channel, the low bit worth 42 and the high bit 21:
    // n = 20 sets bits 2 and 4, giving red 42, green 21 and blue 0; entries 64 to 255 stay black.
    p[n * 3 + 0] = static_cast<uint8_t>((n & 4 ? 42 : 0) + (n & 32 ? 21 : 0));
    p[n * 3 + 1] = static_cast<uint8_t>((n & 2 ? 42 : 0) + (n & 16 ? 21 : 0));
    p[n * 3 + 2] = static_cast<uint8_t>((n & 1 ? 42 : 0) + (n & 8 ? 21 : 0));
  }
  return p;
}

void SendToDac(const Palette& palette) {
  WaitVerticalRetrace();
  // Index 0 is set once and the DAC steps on after each byte, so the 768 writes load all 256
  // colours.
  pc::OutByte(0x3C8, 0);
  for (uint8_t v : palette) pc::OutByte(0x3C9, v);
}

}  // namespace

const Palette TextPalette = MakeTextPalette();

uint8_t* VideoMemory() { return pc::TextMemory(); }

bool IsVga() {
  const pc::DisplayCombination dc = pc::ReadDisplayCombination();
  return dc.al == 0x1A && (dc.bl == 0x07 || dc.bl == 0x08);
}

void SetTextMode() { pc::SetVideoMode(0x03); }
void SetGraphicsMode() { pc::SetVideoMode(0x13); }

void LoadFont() {
  pc::LoadUserFont(ProgramFont, 255, 0, 16);
  CursorOff();
  WaitScanlines(32);
  SetScrollOrigin(0, 0);
}

void CursorOn() { pc::SetCursorShape(0x0D, 0x0E); }
void CursorOff() { pc::SetCursorShape(0x20, 0x00); }

void WaitVerticalRetrace() { pc::WaitRetraceStart(); }

void WaitScanlines(uint16_t n) {
  for (uint16_t i = 0; i < n; ++i) pc::WaitBlankingStart();
}

void SetScrollOrigin(uint16_t start_cell, uint8_t row_scan) {
  pc::OutByte(0x3D4, 0x0D);
  // The start address goes into CRTC registers 0Dh (low) and 0Ch (high) and the row scan into 08h;
  // start_cell 400 writes 90h and 01h and starts the display 5 rows down.
  pc::OutByte(0x3D5, static_cast<uint8_t>(start_cell & 0xFF));
  pc::OutByte(0x3D4, 0x0C);
  pc::OutByte(0x3D5, static_cast<uint8_t>(start_cell >> 8));
  pc::OutByte(0x3D4, 0x08);
  pc::OutByte(0x3D5, row_scan);
}

void FillCells(uint8_t* destination, uint16_t count, uint16_t cell) {
  for (uint16_t i = 0; i < count; ++i) {
    destination[i * 2] = static_cast<uint8_t>(cell & 0xFF);
    destination[i * 2 + 1] = static_cast<uint8_t>(cell >> 8);
  }
}

void PutText(int column, int row, uint8_t attribute, std::string_view text) {
  uint8_t* cell = VideoMemory() + TextScreen::CellOffset(column, row);
  for (char c : text) {
    *cell++ = static_cast<uint8_t>(c);
    *cell++ = attribute;
  }
  // The cursor goes on the cell after the text, 0-based for the BIOS: column 26, row 7 and 30
  // characters give end 535, which is row 6, column 55.
  const int end = (row - 1) * TextScreen::kColumns + (column - 1) + static_cast<int>(text.size());
  pc::SetCursorPosition(static_cast<uint8_t>(end / TextScreen::kColumns),
                        static_cast<uint8_t>(end % TextScreen::kColumns));
  state.TextAttr = attribute;
  pc::SetTextAttribute(attribute);
}

void WritePalette() { SendToDac(state.CurrentPalette); }
void BlackPalette() { SendToDac(Palette{}); }

void ShowPaletteAt(uint8_t level) {
  const Palette saved = state.CurrentPalette;
  // Scales a copy in place and puts the saved one back; level 64 leaves each value as it is, and
  // level 32 halves it (42 to 21).
  for (uint8_t& v : state.CurrentPalette) v = static_cast<uint8_t>((v * level) >> 6);
  WritePalette();
  state.CurrentPalette = saved;
}

void FadeInPalette() {
  for (int level = 2; level <= 64; ++level) ShowPaletteAt(static_cast<uint8_t>(level));
}

void FadeTick() {
  if (state.FadeStep == 0) return;
  // Stepping stops at either end: a fade out from 3 lands on 1 and is held at 2, and a fade in
  // from 62 stops at 64.
  state.FadeLevel = static_cast<uint8_t>(state.FadeLevel + state.FadeStep);
  if (state.FadeLevel <= 2) {
    state.FadeLevel = 2;
    state.FadeStep = 0;
  }
  if (state.FadeLevel >= 64) {
    state.FadeLevel = 64;
    state.FadeStep = 0;
  }
}

void FadeOutAndWait(bool discard_keys) {
  state.FadeStep = -2;
  // The loop does not change FadeLevel itself; it repaints whatever level the timer tick has
  // reached, and ends when FadeTick has cleared the step or, when discarding keys, once the level
  // is 2.
  do {
    ShowPaletteAt(state.FadeLevel);
    if (discard_keys) pc::DiscardKeys();
  } while (discard_keys ? state.FadeLevel != 2 : state.FadeStep != 0);
}

void FadeInAndWait() {
  state.FadeLevel = 2;
  state.FadeStep = 2;
  uint8_t level;
  do {
    // The level is read once per pass, so the pass that paints 64 is the last.
    level = state.FadeLevel;
    ShowPaletteAt(level);
  } while (level != 64);
}

}  // namespace screen
