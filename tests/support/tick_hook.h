// Runs a test's own code on every timer tick, in front of the program's
// timer handler, to watch the program's state on the machine's clock.
#pragma once

#include <functional>

#include "pc/clock.h"

namespace test {

inline std::function<void()> on_tick;
inline pc::InterruptHandler ticks_chained = nullptr;

inline void TickHook() {
  if (on_tick) on_tick();
  ticks_chained();
}

// Call after the program has installed its timer handler.
inline void HookTicks(std::function<void()> f) {
  on_tick = std::move(f);
  ticks_chained = pc::GetVector(0x08);
  pc::SetVector(0x08, TickHook);
}

}  // namespace test
