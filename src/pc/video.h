// The VGA and its BIOS (int 10h): text and graphics memory, DAC, CRTC scroll
// origin, cursor, font RAM, video mode, display combination, retrace timing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pc {

struct VideoState {
  uint8_t mode = 0x03;                    // BIOS data area 0040h:0049h
  std::array<uint8_t, 32768> text{};      // B800h
  std::array<uint8_t, 65536> graphics{};  // A000h
  std::array<uint8_t, 768> dac{};         // 256 x RGB, 6 bits each
  uint8_t dac_write_index = 0;
  uint8_t dac_component = 0;
  uint8_t dac_read_index = 0;
  uint8_t dac_read_component = 0;
  uint8_t crtc_index = 0;
  std::array<uint8_t, 0x19> crtc{};      // 08h row scan, 0Ch/0Dh start
  std::array<uint8_t, 256 * 16> font{};  // glyph g, line l at g*16+l
  uint8_t cursor_row = 0;                // BIOS cursor, page 0
  uint8_t cursor_col = 0;
  uint8_t cursor_start = 13;  // shape: first and last line;
  uint8_t cursor_end = 14;    // bit 5 of start hides it
};

VideoState& Video();

// Start cell and row scan as the CRTC holds them.
uint16_t CrtcStartCell();
uint8_t CrtcRowScan();
bool CursorVisible();

// int 10h
void SetVideoMode(uint8_t mode);                   // AH=00h: 03h or 13h
void SetCursorShape(uint8_t start, uint8_t end);   // AH=01h (CH, CL)
void SetCursorPosition(uint8_t row, uint8_t col);  // AH=02h
struct CursorPlace {
  uint8_t row;
  uint8_t col;
};
CursorPlace ReadCursorPosition();  // AH=03h
// AX=1110h, block 0: `count` glyphs from `first` on, as far as `table` holds them.
void LoadUserFont(std::span<const uint8_t> table, uint16_t count, uint16_t first, uint8_t bytes_per_glyph);
struct DisplayCombination {
  uint8_t al;  // 1Ah when the function is supported
  uint8_t bl;  // active display code: 07h/08h VGA mono/colour
};
DisplayCombination ReadDisplayCombination();  // AX=1A00h
uint8_t BiosVideoMode();                      // byte at 0040h:0049h

uint8_t* TextMemory();      // B800h, 32 KB
uint8_t* GraphicsMemory();  // A000h, 64 KB

// The program's own stores into video memory (a drawing loop, a block copy)
// take bus time: a whole 320x200 screen costs one frame. The program charges
// them once it has written `bytes`, so that a picture is always shown whole.
void VideoMemoryWritten(uint32_t bytes);

// Port 3DAh polling loops, as one call each: returns at the start of the next
// vertical retrace (bit 3) / the next blanking interval (bit 0).
void WaitRetraceStart();
void WaitBlankingStart();

// The adapter's own 8x16 font, restored by every mode set.
extern const std::array<uint8_t, 256 * 16> kAdapterFont;

}  // namespace pc
