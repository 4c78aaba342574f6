// Screen services: modes, font, cursor, scroll origin, palette and fades.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace screen {

using Palette = std::array<uint8_t, 768>;

struct State {
  Palette CurrentPalette{};
  uint8_t FadeLevel = 0;    // 2..64, shared with the timer tick
  int8_t FadeStep = 0;      // +2, -2, -1 or 0, shared with the timer tick
  uint8_t TextAttr = 0x07;  // attribute of text written at the cursor
};
inline State state;

extern const std::array<uint8_t, 4096> ProgramFont;
extern const Palette TextPalette;

uint8_t* VideoMemory();  // B800h, 32 KB of cells

bool IsVga();
void SetTextMode();
void SetGraphicsMode();
void LoadFont();
void CursorOn();
void CursorOff();
void WaitVerticalRetrace();
void WaitScanlines(uint16_t n);
void SetScrollOrigin(uint16_t start_cell, uint8_t row_scan);
void FillCells(uint8_t* destination, uint16_t count, uint16_t cell);
void PutText(int column, int row, uint8_t attribute, std::string_view text);
void WritePalette();
void BlackPalette();
void ShowPaletteAt(uint8_t level);
void FadeInPalette();
void FadeTick();
void FadeOutAndWait(bool discard_keys = false);
void FadeInAndWait();

}  // namespace screen
