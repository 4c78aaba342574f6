// The language runtime: program end and the exit-step chain, text output at
// the cursor, the keyboard operations and the processor class.
#include "pc/runtime.h"

#include <exception>
#include <string>

#include "pc/clock.h"
#include "pc/console.h"
#include "pc/devices.h"
#include "pc/keyboard.h"
#include "pc/video.h"

namespace pc {
namespace {

constexpr int kSoftwareError = 70;  // an exception nobody expected
constexpr int kBreakExitCode = 255;

struct HaltSignal {
  int exit_code;
};

struct RuntimeState {
  ExitStep exit_step = nullptr;
  bool exiting = false;
  uint8_t pending_scan = 0;  // second half of an extended key
  bool break_check = true;
  uint8_t text_attribute = 0x07;
};
RuntimeState runtime;

void CheckBreak() {
  if (devices::CtrlBreakPending() && runtime.break_check) Halt(kBreakExitCode);
}

constexpr int kMemoryRows = 32768 / 160;

// Teletype output with the runtime's attribute: CR, LF and backspace move the
// cursor; a line feed or wrap below row 25 scrolls the screen up. The cursor
// may stand in rows beyond the screen (the scrolling window's text memory).
void PutChar(char c) {
  VideoState& video = Video();
  if (video.mode != 0x03) return;
  const uint8_t row = video.cursor_row;
  if (c == '\r') {
    video.cursor_col = 0;
  } else if (c == '\n') {
    ++video.cursor_row;
  } else if (c == '\b') {
    if (video.cursor_col > 0) --video.cursor_col;
  } else {
    const size_t at = (size_t{video.cursor_row} * 80 + video.cursor_col) * 2;
    video.text[at] = static_cast<uint8_t>(c);
    video.text[at + 1] = runtime.text_attribute;
    if (++video.cursor_col == 80) {
      video.cursor_col = 0;
      ++video.cursor_row;
    }
  }
  if (video.cursor_row >= kMemoryRows) video.cursor_row = kMemoryRows - 1;
  if (row == 24 && video.cursor_row == 25) {
    std::copy(video.text.begin() + 160, video.text.begin() + 4000, video.text.begin());
    for (size_t i = 3840; i < 4000; i += 2) {
      video.text[i] = ' ';
      video.text[i + 1] = runtime.text_attribute;
    }
    video.cursor_row = 24;
  }
}

}  // namespace

void Halt(int exit_code) { throw HaltSignal{exit_code}; }

ExitStep CurrentExitStep() { return runtime.exit_step; }
void SetExitStep(ExitStep step) { runtime.exit_step = step; }

int RunProgram(void (*program)()) {
  int exit_code = 0;
  try {
    program();
  } catch (const HaltSignal& halt) { exit_code = halt.exit_code; } catch (const std::exception& e) {
    devices::ConsoleError(std::string("zulander: ") + e.what() + "\n");
    exit_code = kSoftwareError;
  }
  runtime.exiting = true;
  while (ExitStep step = runtime.exit_step) {
    runtime.exit_step = nullptr;
    try {
      step();
    } catch (const HaltSignal& halt) { exit_code = halt.exit_code; }
  }
  return exit_code;
}

bool KeyWaiting() {
  CheckBreak();
  return runtime.pending_scan != 0 || BiosKeyAvailable();
}

uint8_t GetKey() {
  CheckBreak();
  if (runtime.pending_scan != 0) {
    const uint8_t scan = runtime.pending_scan;
    runtime.pending_scan = 0;
    return scan;
  }
  const uint16_t word = BiosReadKey();
  const auto character = static_cast<uint8_t>(word & 0xFF);
  if (character == 0) runtime.pending_scan = static_cast<uint8_t>(word >> 8);
  return character;
}

void SetBreakCheck(bool on) { runtime.break_check = on; }
void SetTextAttribute(uint8_t attribute) { runtime.text_attribute = attribute; }

// CR LF on the screen; on standard output a Linux line ends in LF alone.
void WriteLine(std::string_view text) {
  Spend(devices::kServiceCostNs);
  for (char c : text) PutChar(c);
  PutChar('\r');
  PutChar('\n');
  devices::ConsoleOutput(std::string(text) + '\n');
}

void Delay(uint16_t ms) { AdvanceTo(NowNs() + int64_t{ms} * 1'000'000); }

int ProcessorClass() { return CurrentConfig().cpu; }

namespace devices {
void ResetRuntime() { runtime = RuntimeState{}; }

void ConsoleOutput(std::string_view text) {
  if (ConsoleSink* console = CurrentConfig().console) console->Output(text);
}
void ConsoleError(std::string_view text) {
  if (ConsoleSink* console = CurrentConfig().console) console->Error(text);
}

bool RuntimeExiting() { return runtime.exiting; }
}  // namespace devices

}  // namespace pc
