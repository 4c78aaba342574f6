// The machine's one clock: host calls cost time, and timer ticks and input
// are delivered as interrupts in time order at host-call boundaries.
#include "pc/machine.h"

#include <algorithm>
#include <atomic>
#include <csignal>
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

struct MachineState {
  Config config;
  Backend* backend = nullptr;
  int64_t now_ns = 0;
  int64_t advancing_to_ns = 0;   // where the clock is going while the back end runs
  InterruptHandler vectors[256] = {};
  bool interrupts_enabled = true;
  bool in_interrupt = false;
  uint64_t timer_interrupts = 0;
  uint32_t bios_timer_ticks = 0;   // 0040h:006Ch
  std::deque<Input> input;
};
MachineState machine;

std::atomic<int> stop_code{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void StopSignal(int signal) { stop_code.store(128 + signal); }

int64_t NextInterruptNs() {
  if (!machine.interrupts_enabled || machine.in_interrupt) return kNever;
  const int64_t input = machine.input.empty() ? kNever : machine.input.front().time_ns;
  return std::min(devices::PitNextTickNs(), input);
}

// Runs every interrupt due by now, earliest first.
void DeliverDue() {
  while (NextInterruptNs() <= machine.now_ns) {
    machine.in_interrupt = true;
    const bool tick = machine.input.empty() ||
                      devices::PitNextTickNs() <= machine.input.front().time_ns;
    if (tick) {
      Opl2RunUntil(devices::PitNextTickNs());
      devices::PitTickDelivered();
      ++machine.timer_interrupts;
      machine.vectors[0x08]();
    } else {
      const Input input = machine.input.front();
      machine.input.pop_front();
      if (const auto* key = std::get_if<devices::KeyInput>(&input.what)) {
        devices::KeyboardDeliver(*key);
      } else {
        devices::MouseDeliver(std::get<mouse::Event>(input.what));
      }
    }
    machine.in_interrupt = false;
  }
}

void CheckStop() {
  if (devices::RuntimeExiting()) return;
  const int code = stop_code.exchange(-1);
  if (code >= 0) Halt(code);
}

// Moves the clock to `target_ns`, stopping at every interrupt and back-end
// wake-up on the way.
void StepTo(int64_t target_ns) {
  do {
    const int64_t step = std::min({target_ns, NextInterruptNs(), machine.backend->NextWakeNs()});
    if (step > machine.now_ns) {
      machine.advancing_to_ns = step;
      machine.now_ns = std::max(step, machine.backend->Advance(step));
    } else {
      machine.advancing_to_ns = machine.now_ns;
      machine.now_ns = std::max(machine.now_ns, machine.backend->Advance(machine.now_ns));
    }
    DeliverDue();
    CheckStop();
  } while (machine.now_ns < target_ns);
}

// The BIOS holds the machine after the Pause key: only interrupts run.
void HoldWhilePaused() {
  while (BiosPaused()) StepTo(machine.now_ns + kScanLineNs * kLinesPerFrame);
}

}  // namespace

void Boot(const Config& config, Backend& backend) {
  machine = MachineState{};
  machine.config = config;
  machine.backend = &backend;
  stop_code.store(-1);
  machine.vectors[0x08] = devices::BiosTimerHandler;
  machine.vectors[0x09] = devices::BiosKeyboardHandler;
  devices::PitReset(0);
  devices::ResetVideo();
  devices::ResetKeyboard();
  devices::ResetMouse();
  devices::ResetDos();
  devices::ResetPrinter();
  devices::ResetRuntime();
  Opl2Reset();
}

const Config& CurrentConfig() { return machine.config; }
Backend& CurrentBackend() { return *machine.backend; }
int64_t NowNs() { return machine.now_ns; }
uint64_t TimerInterruptCount() { return machine.timer_interrupts; }
uint32_t BiosTimerTicks() { return machine.bios_timer_ticks; }

void Spend(int64_t cost_ns) {
  if (machine.in_interrupt) return;  // handlers run in no time and never wait
  StepTo(machine.now_ns + cost_ns);
  HoldWhilePaused();
}

void AdvanceTo(int64_t t_ns) {
  if (machine.in_interrupt) return;
  StepTo(std::max(t_ns, machine.now_ns));
  HoldWhilePaused();
}

InterruptHandler GetVector(uint8_t vector) { return machine.vectors[vector]; }
void SetVector(uint8_t vector, InterruptHandler handler) { machine.vectors[vector] = handler; }
void DisableInterrupts() { machine.interrupts_enabled = false; }
void EnableInterrupts() { machine.interrupts_enabled = true; }

void RequestStop(int exit_code) { stop_code.store(exit_code); }

void InstallStopSignals() {
  for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, StopSignal);
}

namespace devices {

// The system's own timer handler: counts the day's ticks and ends the interrupt.
void BiosTimerHandler() {
  ++machine.bios_timer_ticks;
  OutByte(0x20, 0x20);
}

void QueueKey(const KeyInput& input) {
  machine.input.push_back({std::max(machine.now_ns, machine.advancing_to_ns), input});
}

void QueueMouse(const mouse::Event& event) {
  machine.input.push_back({std::max(machine.now_ns, machine.advancing_to_ns), event});
}

}  // namespace devices
}  // namespace pc
