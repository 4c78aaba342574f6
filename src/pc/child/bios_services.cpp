// The video BIOS, keyboard BIOS, time of day and mouse driver for a child
// program, over the same devices the magazine uses.
#include "pc/child/bios_services.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "pc/child/cpu.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/video.h"

namespace pc {
namespace {

using cpu::Reg;

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kGraphicsWidth = 320;
constexpr int kGraphicsHeight = 200;
// In mode 13h text uses 8x8 cells, so 320x200 pixels hold 40 columns by 25 rows.
constexpr int kGraphicsColumns = 40;  // 8x8 cells in mode 13h
constexpr int kDacEntries = 256;
constexpr int kMaxGlyphHeight = 32;
constexpr uint16_t kModeCursorType = 0x0607;

// Reported by AH=03h and the BIOS data area; a mode set puts it back to 0607h.
uint16_t cursor_type = kModeCursorType;

void UnprovidedFunction(uint8_t vector) {
  char call[40];
  // Names the vector and AH in the message; cpu::Unprovided then ends the child with code FFh.
  std::snprintf(call, sizeof call, "int %02Xh AH=%02Xh", vector, cpu::High(Reg::AX));
  cpu::Unprovided(call);
}

// Text memory holds two bytes per cell, character then attribute: row 1, column 2 is at (80+2)*2 =
// 164.
uint8_t* Cell(int row, int col) { return &Video().text[static_cast<size_t>(row * kColumns + col) * 2]; }

// AH=06h/07h: rows [top, bottom] x columns [left, right] move up (lines > 0)
// or down; 0 lines clears the window. New lines take `attribute`.
void ScrollWindow(int lines, uint8_t attribute, int top, int left, int bottom, int right) {
  // Only mode 03h has a text buffer to scroll; a window reaching past the screen is cut to it.
  if (Video().mode != 0x03) return;
  bottom = std::min(bottom, kRows - 1);
  right = std::min(right, kColumns - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  // Zero lines, or more than the window holds, blank it all.
  if (lines == 0 || std::abs(lines) > height) lines = height;
  const int width = (right - left + 1) * 2;
  for (int i = 0; i < height; ++i) {
    // Scrolling up walks from the top and scrolling down from the bottom, so each source row is
    // read before it is overwritten: rows 5-9 up 2 give 5←7, 6←8, 7←9, and rows 8 and 9, whose
    // sources lie outside, are blanked.
    const int row = lines > 0 ? top + i : bottom - i;
    const int from = row + lines;
    if (from >= top && from <= bottom) {
      std::copy_n(Cell(from, left), width, Cell(row, left));
    } else {
      for (int c = left; c <= right; ++c) {
        Cell(row, c)[0] = ' ';
        Cell(row, c)[1] = attribute;
      }
    }
  }
}

void WriteCells(uint8_t character, const uint8_t* attribute, uint16_t count) {
  VideoState& video = Video();
  if (video.mode != 0x03) return;
  // Writes from the cursor without moving it, stopping at the end of the 4000-byte screen rather
  // than wrapping; a null attribute (AH=0Ah) keeps each cell's own.
  size_t at = static_cast<size_t>(video.cursor_row * kColumns + video.cursor_col) * 2;
  for (uint16_t i = 0; i < count && at < 4000; ++i, at += 2) {
    video.text[at] = character;
    if (attribute) video.text[at + 1] = *attribute;
  }
}

void Palette() {
  VideoState& video = Video();
  const uint8_t al = cpu::Low(Reg::AX);
  const uint16_t bx = cpu::Get(Reg::BX);
  switch (al) {
    case 0x00:
    case 0x01:
    case 0x02:
    case 0x03:  // attribute controller: no effect on the DAC model
      return;
    case 0x10:
      // Entry BL takes red from DH, green from CH and blue from CL, each cut to 6 bits.
      video.dac[(bx & 0xFF) * 3] = cpu::High(Reg::DX) & 0x3F;
      video.dac[(bx & 0xFF) * 3 + 1] = cpu::High(Reg::CX) & 0x3F;
      video.dac[(bx & 0xFF) * 3 + 2] = cpu::Low(Reg::CX) & 0x3F;
      return;
    case 0x12:
    case 0x17: {  // CX entries from BX on, never past the last
      const int first = bx & 0xFF;
      // The count is clamped so the block ends at entry 255: first 250 with CX 10 gives 6 entries.
      const int count = std::min<int>(cpu::Get(Reg::CX), kDacEntries - first);
      const std::span<uint8_t> entries(&video.dac[first * 3], static_cast<size_t>(count) * 3);
      // 17h copies the DAC out to ES:DX; 12h loads it from there and then masks the loaded bytes
      // to 6 bits.
      if (al == 0x17) return cpu::WriteBlock(cpu::Get(Reg::ES), cpu::Get(Reg::DX), entries);
      cpu::ReadBlock(cpu::Get(Reg::ES), cpu::Get(Reg::DX), entries);
      for (uint8_t& v : entries) v &= 0x3F;
      return;
    }
    case 0x15:
      cpu::SetHigh(Reg::DX, video.dac[(bx & 0xFF) * 3]);
      cpu::Set(Reg::CX,
               static_cast<uint16_t>(video.dac[(bx & 0xFF) * 3 + 1] << 8 | video.dac[(bx & 0xFF) * 3 + 2]));
      return;
    default: UnprovidedFunction(0x10);
  }
}

void Font() {
  switch (cpu::Low(Reg::AX)) {
    case 0x00:
    case 0x10: {  // user font from ES:BP: CX glyphs from DX on, BH bytes each
      // Glyph height is capped at 32 bytes and the count at the glyphs left below 256, so the span
      // always fits the table; a first glyph of 256 or more loads none.
      const uint8_t height = std::min<uint8_t>(cpu::High(Reg::BX), kMaxGlyphHeight);
      const uint16_t first = cpu::Get(Reg::DX);
      const uint16_t count = first >= 256 ? 0 : std::min<uint16_t>(cpu::Get(Reg::CX), 256 - first);
      std::array<uint8_t, 256 * kMaxGlyphHeight> table{};
      const std::span<uint8_t> glyphs(table.data(), size_t{count} * height);
      cpu::ReadBlock(cpu::Get(Reg::ES), cpu::Get(Reg::BP), glyphs);
      LoadUserFont(glyphs, count, first, height);
      return;
    }
    case 0x04:
    // The adapter's own 8x16 font replaces any user font.
    case 0x14: LoadUserFont(kAdapterFont, 256, 0, 16); return;
    case 0x30:  // font information: the adapter's 8x16 font
      // CX is bytes per glyph, DL the last row, and ES:BP the copy of the font that cpu::Reset
      // writes at F000:1000.
      cpu::Set(Reg::CX, 16);
      cpu::SetLow(Reg::DX, kRows - 1);
      cpu::Set(Reg::ES, cpu::kRomSegment);
      cpu::Set(Reg::BP, 0x1000);
      return;
    default: UnprovidedFunction(0x10);
  }
}

void VideoBios() {
  VideoState& video = Video();
  switch (cpu::High(Reg::AX)) {
    case 0x00: {
      // Bit 7 of AL is dropped; only modes 03h and 13h exist, and any other ends the child as
      // unprovided.
      const uint8_t mode = cpu::Low(Reg::AX) & 0x7F;
      if (mode != 0x03 && mode != 0x13) return UnprovidedFunction(0x10);
      SetVideoMode(mode);
      cursor_type = kModeCursorType;
      return;
    }
    // The whole CX is kept for AH=03h before the shape is applied.
    case 0x01: cursor_type = cpu::Get(Reg::CX); return SetCursorShape(cpu::High(Reg::CX), cpu::Low(Reg::CX));
    case 0x02: return SetCursorPosition(cpu::High(Reg::DX), cpu::Low(Reg::DX));
    case 0x03:
      cpu::Set(Reg::DX, static_cast<uint16_t>(video.cursor_row << 8 | video.cursor_col));
      cpu::Set(Reg::CX, cursor_type);
      return;
    case 0x05: return;  // page 0 is the only page
    case 0x06:
    case 0x07: {
      const int lines = cpu::Low(Reg::AX);
      ScrollWindow(cpu::High(Reg::AX) == 0x06 ? lines : -lines, cpu::High(Reg::BX), cpu::High(Reg::CX),
                   cpu::Low(Reg::CX), cpu::High(Reg::DX), cpu::Low(Reg::DX));
      return;
    }
    case 0x08: {
      // Modulo keeps a cursor left past the screen inside the text buffer.
      const uint8_t* cell = Cell(video.cursor_row % kRows, video.cursor_col % kColumns);
      cpu::Set(Reg::AX, static_cast<uint16_t>(cell[1] << 8 | cell[0]));
      return;
    }
    case 0x09: {
      const uint8_t attribute = cpu::Low(Reg::BX);
      return WriteCells(cpu::Low(Reg::AX), &attribute, cpu::Get(Reg::CX));
    }
    case 0x0A: return WriteCells(cpu::Low(Reg::AX), nullptr, cpu::Get(Reg::CX));
    case 0x0C:
    case 0x0D: {  // a pixel in mode 13h
      const uint16_t x = cpu::Get(Reg::CX), y = cpu::Get(Reg::DX);
      if (video.mode != 0x13 || x >= kGraphicsWidth || y >= kGraphicsHeight) return;
      uint8_t& pixel = video.graphics[size_t{y} * kGraphicsWidth + x];
      if (cpu::High(Reg::AX) == 0x0C) {
        pixel = cpu::Low(Reg::AX);
      } else {
        cpu::SetLow(Reg::AX, pixel);
      }
      return;
    }
    case 0x0E: return Teletype(cpu::Low(Reg::AX), cpu::Low(Reg::BX));
    case 0x0F:
      // AH columns (40 in mode 13h), AL mode, BH page 0.
      cpu::Set(Reg::AX, static_cast<uint16_t>((video.mode == 0x13 ? 40 : 80) << 8 | video.mode));
      cpu::SetHigh(Reg::BX, 0);
      return;
    case 0x10: return Palette();
    case 0x11: return Font();
    case 0x12:
      // Only the BL=10h query is answered: BH 0 for colour, BL 3 for 256 KB.
      if (cpu::Low(Reg::BX) == 0x10) cpu::Set(Reg::BX, 0x0003);  // colour, 256 KB
      return;
    case 0x1A: {
      if (cpu::Low(Reg::AX) != 0x00) return UnprovidedFunction(0x10);
      const DisplayCombination dc = ReadDisplayCombination();
      cpu::SetLow(Reg::AX, dc.al);
      cpu::Set(Reg::BX, dc.bl);
      return;
    }
    default: UnprovidedFunction(0x10);
  }
}

void KeyboardBios() {
  switch (cpu::High(Reg::AX)) {
    case 0x00:
    case 0x10:
      // With no key, RetryService makes the CPU rerun this int with interrupts on until one
      // arrives.
      if (!BiosKeyAvailable()) return cpu::RetryService();
      cpu::Set(Reg::AX, BiosReadKey());
      return;
    case 0x01:
    case 0x11: {
      const bool waiting = BiosKeyAvailable();
      if (waiting) cpu::Set(Reg::AX, BiosPeekKey());
      // ZF goes into the flags on the stack, since the stub returns through iret: set means no key
      // is waiting.
      cpu::SetReturnFlag(cpu::kZeroFlag, !waiting);
      return;
    }
    case 0x02:
    // Shift state always reads as none.
    case 0x12: cpu::SetLow(Reg::AX, 0); return;
    // AL 0 when the key was stored, 1 when the buffer refused it.
    case 0x05: cpu::SetLow(Reg::AX, BiosStoreKey(cpu::Get(Reg::CX)) ? 0 : 1); return;
    default: UnprovidedFunction(0x16);
  }
}

void TimeOfDay() {
  if (cpu::High(Reg::AX) != 0x00) return UnprovidedFunction(0x1A);
  const uint32_t ticks = BiosTimerTicks();
  // Ticks since midnight in CX:DX; AL 0 reports no midnight passed.
  cpu::Set(Reg::CX, static_cast<uint16_t>(ticks >> 16));
  cpu::Set(Reg::DX, static_cast<uint16_t>(ticks));
  cpu::SetLow(Reg::AX, 0);
}

void MouseDriver() {
  const uint16_t ax = cpu::Get(Reg::AX);
  switch (ax) {
    case 0x00:
    case 0x21:
      if (ax == 0x00) {
        // Function 00h answers with the driver's reset status, 21h always with FFFFh; both report
        // two buttons in BX.
        cpu::Set(Reg::AX, mouse::Reset());
      } else {
        mouse::SoftwareReset();
        cpu::Set(Reg::AX, 0xFFFF);
      }
      cpu::Set(Reg::BX, 2);
      return;
    case 0x01: return mouse::ShowCursor();
    case 0x02: return mouse::HideCursor();
    case 0x03:
      cpu::Set(Reg::BX, mouse::ButtonStatus());
      cpu::Set(Reg::CX, mouse::PointerX());
      cpu::Set(Reg::DX, mouse::PointerY());
      return;
    case 0x04: return mouse::SetPosition(cpu::Get(Reg::CX), cpu::Get(Reg::DX));
    case 0x05: {
      // Press count and position for the button chosen in BX, with the current button state in AX.
      const mouse::PressData press = mouse::ButtonPress(cpu::Get(Reg::BX));
      cpu::Set(Reg::AX, mouse::ButtonStatus());
      cpu::Set(Reg::BX, press.count);
      cpu::Set(Reg::CX, press.x);
      cpu::Set(Reg::DX, press.y);
      return;
    }
    default: {
      char call[24];
      std::snprintf(call, sizeof call, "int 33h AX=%04Xh", ax);
      cpu::Unprovided(call);
    }
  }
}

// Returns straight to the stub's iret.
void Nothing() {}

// Mode 13h text: the adapter's 8x16 glyphs halved to 8x8 cells (line pairs
// merged), in `colour` on 0.
void DrawGlyph(int row, int col, uint8_t c, uint8_t colour) {
  // Cell (row, col) starts 8 pixel lines per text row down: row 1, column 2 is at 2560 + 16 =
  // 2576.
  uint8_t* cell = &Video().graphics[static_cast<size_t>(row * 8 * kGraphicsWidth + col * 8)];
  for (int y = 0; y < 8; ++y) {
    // Each 8x8 line ORs two font lines, so a one-pixel stroke on either survives the halving; bit
    // 7 is the leftmost pixel.
    const uint8_t bits = kAdapterFont[c * 16 + y * 2] | kAdapterFont[c * 16 + y * 2 + 1];
    for (int x = 0; x < 8; ++x) cell[y * kGraphicsWidth + x] = (bits & (0x80 >> x)) ? colour : 0;
  }
}

}  // namespace

void Teletype(uint8_t c, uint8_t colour) {
  VideoState& video = Video();
  const bool graphics = video.mode == 0x13;
  const int columns = graphics ? kGraphicsColumns : kColumns;
  int row = video.cursor_row % kRows;
  int col = video.cursor_col % columns;
  switch (c) {
    case '\r': col = 0; break;
    case '\n': ++row; break;
    case '\b': col = std::max(0, col - 1); break;
    case 7: break;
    default:
      if (graphics) {
        DrawGlyph(row, col, c, colour);
      } else {
        // Text mode writes the character only, keeping the cell's attribute.
        Cell(row, col)[0] = c;
      }
      if (++col == columns) {
        col = 0;
        ++row;
      }
  }
  if (row == kRows) {
    if (graphics) {
      // One text row in mode 13h is 8 lines of 320 pixels, 2560 bytes: rows 1-24 move up one and
      // the last is cleared to colour 0.
      const size_t line = size_t{kGraphicsWidth} * 8;
      std::copy(video.graphics.begin() + line, video.graphics.begin() + line * kRows, video.graphics.begin());
      std::fill_n(video.graphics.begin() + line * (kRows - 1), line, 0);
    } else {
      // The new bottom line takes the attribute of the bottom-right cell.
      ScrollWindow(1, Cell(kRows - 1, kColumns - 1)[1], 0, 0, kRows - 1, kColumns - 1);
    }
    row = kRows - 1;
  }
  video.cursor_row = static_cast<uint8_t>(row);
  video.cursor_col = static_cast<uint8_t>(col);
}

uint16_t BiosCursorType() { return cursor_type; }

void InstallBiosServices() {
  cursor_type = kModeCursorType;
  cpu::SetService(0x10, VideoBios);
  cpu::SetService(0x16, KeyboardBios);
  cpu::SetService(0x1A, TimeOfDay);
  cpu::SetService(0x33, MouseDriver);
  // Hooks a program may call or chain to that do nothing by themselves.
  for (int v : {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x1B, 0x1C, 0x23, 0x24, 0x28, 0x2F}) {
    cpu::SetService(static_cast<uint8_t>(v), Nothing);
  }
  // Vectors 70h-77h, the second interrupt controller's lines, also do nothing.
  for (uint8_t v = 0x70; v < 0x78; ++v) cpu::SetService(v, Nothing);
}

}  // namespace pc
