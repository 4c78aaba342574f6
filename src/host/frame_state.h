// Everything a frame is made of, so that a back end draws an unchanged
// screen only once.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

// Mode, DAC, the visible cells or pixels, font, scroll origin, cursor and
// the driver's pointer; the blink and cursor phases count only when they
// show. Two equal states draw equal frames.
void VisibleState(int64_t frame_number, std::vector<uint8_t>& out);

}  // namespace host
