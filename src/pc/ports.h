// I/O ports of the devices the program programs directly: PIC (20h), PIT
// (40h, 43h), keyboard controller (60h), OPL2 (388h, 389h), VGA DAC (3C8h,
// 3C9h), CRTC (3D4h, 3D5h) and input status (3DAh).
#pragma once

#include <cstdint>

namespace pc {

void OutByte(uint16_t port, uint8_t value);
uint8_t InByte(uint16_t port);

}  // namespace pc
