// Port decoding: each port goes to the device that answers it.
#include "pc/ports.h"

#include "pc/clock.h"
#include "pc/devices.h"
#include "pc/opl2.h"

namespace pc {

void OutByte(uint16_t port, uint8_t value) {
  Spend(devices::kPortCostNs);
  switch (port) {
    case 0x20:  // end of interrupt: nothing waits for it here
      break;
    case 0x40:
    case 0x43: devices::PitWrite(port, value, NowNs()); break;
    case 0x388:
    case 0x389: Opl2WritePort(port, value); break;
    case 0x3C7:
    case 0x3C8:
    case 0x3C9:
    case 0x3D4:
    case 0x3D5: devices::VgaWritePort(port, value); break;
    default: break;
  }
}

uint8_t InByte(uint16_t port) {
  switch (port) {
    case 0x60: return devices::KeyboardPort60();  // read by the keyboard handlers, in no time
    case 0x388:
    case 0x389: return Opl2ReadPort(port);  // the chip's status reads cost no real time
    default: break;
  }
  Spend(devices::kPortCostNs);
  if (port == 0x3C8 || port == 0x3C9 || port == 0x3D5 || port == 0x3DA)
    return devices::VgaReadPort(port, NowNs());
  return 0xFF;
}

}  // namespace pc
