// Keyboard controller (port 60h, IRQ 1) and the BIOS keyboard handler and
// buffer behind interrupt vector 09h.
#pragma once

#include <cstdint>

namespace pc {

// Host side: one byte of the set-1 scan code stream, raised as IRQ 1 at the
// current machine time. `ascii` is the character the host's layout gives a
// make code (0 for keys without one, such as cursor and function keys).
void QueueScanCode(uint8_t code, uint8_t ascii = 0);

// BIOS key buffer (int 16h): 15 entries of character and scan code.
bool BiosKeyAvailable();           // AH=01h
uint16_t BiosReadKey();            // AH=00h: scan << 8 | char
uint16_t BiosPeekKey();            // AH=01h: the next key, left in the buffer
bool BiosStoreKey(uint16_t word);  // AH=05h: false when the buffer is full

// True while the BIOS holds the machine after the Pause key.
bool BiosPaused();

}  // namespace pc
