// The BIOS and mouse driver as a child program calls them: int 10h, 16h,
// 1Ah and 33h, over the same devices the magazine uses.
#pragma once

#include <cstdint>

namespace pc {

// Puts the services behind their vectors (cpu::Reset calls it).
void InstallBiosServices();

// int 10h AH=0Eh: a character at the cursor, with CR, LF, backspace and
// bell, scrolling at the bottom; in mode 13h drawn in `colour` on 40x25 cells.
void Teletype(uint8_t c, uint8_t colour = 7);

// The cursor's shape as the program last set it (int 10h AH=01h; 0607h after
// a mode set), which AH=03h and 0040h:0060h answer.
uint16_t BiosCursorType();

}  // namespace pc
