// The programmable interval timer, channel 0: IRQ 0 every divisor clocks of
// its 1,193,182 Hz input.
#include "pc/clock.h"
#include "pc/devices.h"

namespace pc::devices {
namespace {

struct PitState {
  uint32_t divisor = 65536;
  int64_t base_ns = 0;       // when counting at this divisor began
  int64_t ticks = 0;         // ticks delivered since base_ns
  bool expect_high = false;  // lobyte/hibyte access: next data write is the high byte
  uint8_t low = 0;
  int64_t next_tick_ns = 0;  // asked for at every host call: kept, not worked out
};
PitState pit;

int64_t TickTimeNs(int64_t n) {
  // Exact in PIT clocks, rounded down to the nanosecond.
  const int64_t clocks = n * pit.divisor;
  return pit.base_ns + clocks / kPitClockHz * 1'000'000'000 +
         clocks % kPitClockHz * 1'000'000'000 / kPitClockHz;
}

}  // namespace

void PitReset(int64_t now_ns) {
  pit = PitState{.base_ns = now_ns};
  pit.next_tick_ns = TickTimeNs(1);
}

void PitWrite(uint16_t port, uint8_t value, int64_t now_ns) {
  if (port == 0x43) {
    // Only channel 0 in lobyte/hibyte access is ever programmed.
    pit.expect_high = false;
    return;
  }
  if (!pit.expect_high) {
    pit.low = value;
    pit.expect_high = true;
    return;
  }
  pit.expect_high = false;
  const uint32_t divisor = static_cast<uint32_t>(value) << 8 | pit.low;
  pit.divisor = divisor == 0 ? 65536 : divisor;
  pit.base_ns = now_ns;
  pit.ticks = 0;
  pit.next_tick_ns = TickTimeNs(1);
}

int64_t PitNextTickNs() { return pit.next_tick_ns; }
void PitTickDelivered() { pit.next_tick_ns = TickTimeNs(++pit.ticks + 1); }

}  // namespace pc::devices
