// The emulated PC's one clock: host calls cost time, and timer ticks and input
// are delivered as interrupts in time order at host-call boundaries.
#include "pc/clock.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <limits>
#include <variant>

#include "pc/backend.h"
#include "pc/devices.h"
#include "pc/keyboard.h"
#include "pc/opl2.h"
#include "pc/ports.h"
#include "pc/runtime.h"

namespace pc {
namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

struct Input {
  int64_t time_ns;
  std::variant<devices::KeyInput, mouse::Event> what;
};

// What the machine was booted with; kept apart from the clock's state, which
// each Boot starts afresh.
Config booted_config;

struct ClockState {
  Backend* backend = nullptr;
  int64_t now_ns = 0;
  int64_t advancing_to_ns = 0;  // where the clock is going while the back end runs
  InterruptHandler vectors[256] = {};
  bool interrupts_enabled = true;
  bool in_interrupt = false;
  uint64_t timer_interrupts = 0;
  uint32_t bios_timer_ticks = 0;  // 0040h:006Ch
  std::deque<Input> input;
};
ClockState clock;

std::atomic<int> stop_code{-1};
static_assert(std::atomic<int>::is_always_lock_free);

int64_t NextInterruptNs() {
  if (!clock.interrupts_enabled || clock.in_interrupt) return kNever;
  const int64_t input = clock.input.empty() ? kNever : clock.input.front().time_ns;
  return std::min(devices::PitNextTickNs(), input);
}

// Runs every interrupt due by now, earliest first.
void DeliverDue() {
  while (NextInterruptNs() <= clock.now_ns) {
    clock.in_interrupt = true;
    const bool tick = clock.input.empty() || devices::PitNextTickNs() <= clock.input.front().time_ns;
    if (tick) {
      Opl2RunUntil(devices::PitNextTickNs());
      devices::PitTickDelivered();
      ++clock.timer_interrupts;
      clock.vectors[0x08]();
    } else {
      const Input input = clock.input.front();
      clock.input.pop_front();
      if (const auto* key = std::get_if<devices::KeyInput>(&input.what)) {
        devices::KeyboardDeliver(*key);
      } else {
        devices::MouseDeliver(std::get<mouse::Event>(input.what));
      }
    }
    clock.in_interrupt = false;
  }
}

void CheckStop() {
  // A plain read first: this runs at every step of the clock, a stop rarely.
  if (stop_code.load(std::memory_order_relaxed) < 0 || devices::RuntimeExiting()) return;
  const int code = stop_code.exchange(-1);
  if (code >= 0) Halt(code);
}

// Moves the clock to `target_ns`, stopping at every interrupt and back-end
// wake-up on the way.
void StepTo(int64_t target_ns) {
  do {
    const int64_t step = std::min({target_ns, NextInterruptNs(), clock.backend->NextWakeNs()});
    if (step > clock.now_ns) {
      clock.advancing_to_ns = step;
      clock.now_ns = std::max(step, clock.backend->Advance(step));
    } else {
      clock.advancing_to_ns = clock.now_ns;
      clock.now_ns = std::max(clock.now_ns, clock.backend->Advance(clock.now_ns));
    }
    DeliverDue();
    CheckStop();
  } while (clock.now_ns < target_ns);
}

// The BIOS holds the machine after the Pause key: only interrupts run.
void HoldWhilePaused() {
  while (BiosPaused()) StepTo(clock.now_ns + kScanLineNs * kLinesPerFrame);
}

}  // namespace

void Boot(const Config& config, Backend& backend) {
  clock = ClockState{};
  booted_config = config;
  clock.backend = &backend;
  stop_code.store(-1);
  clock.vectors[0x08] = devices::BiosTimerHandler;
  clock.vectors[0x09] = devices::BiosKeyboardHandler;
  devices::PitReset(0);
  devices::ResetVideo();
  devices::ResetKeyboard();
  devices::ResetMouse();
  devices::ResetDos();
  devices::ResetPrinter();
  devices::ResetRuntime();
  Opl2Reset();
}

const Config& CurrentConfig() { return booted_config; }
Backend& CurrentBackend() { return *clock.backend; }
int64_t NowNs() { return clock.now_ns; }
uint64_t TimerInterruptCount() { return clock.timer_interrupts; }
uint32_t BiosTimerTicks() { return clock.bios_timer_ticks; }

void Spend(int64_t cost_ns) {
  if (clock.in_interrupt) return;  // handlers run in no time and never wait
  StepTo(clock.now_ns + cost_ns);
  HoldWhilePaused();
}

void AdvanceTo(int64_t t_ns) {
  if (clock.in_interrupt) return;
  StepTo(std::max(t_ns, clock.now_ns));
  HoldWhilePaused();
}

InterruptHandler GetVector(uint8_t vector) { return clock.vectors[vector]; }
void SetVector(uint8_t vector, InterruptHandler handler) { clock.vectors[vector] = handler; }
void DisableInterrupts() { clock.interrupts_enabled = false; }
void EnableInterrupts() { clock.interrupts_enabled = true; }
int64_t PendingInterruptNs() {
  return std::min(devices::PitNextTickNs(), clock.input.empty() ? kNever : clock.input.front().time_ns);
}

void RequestStop(int exit_code) { stop_code.store(exit_code); }

namespace devices {

// The system's own timer handler: counts the day's ticks and ends the interrupt.
void BiosTimerHandler() {
  ++clock.bios_timer_ticks;
  OutByte(0x20, 0x20);
}

void QueueKey(const KeyInput& input) {
  clock.input.push_back({std::max(clock.now_ns, clock.advancing_to_ns), input});
}

void QueueMouse(const mouse::Event& event) {
  clock.input.push_back({std::max(clock.now_ns, clock.advancing_to_ns), event});
}

}  // namespace devices
}  // namespace pc
