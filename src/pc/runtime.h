// The language runtime the program relies on: the exit-step chain and Halt,
// text output at the cursor, the keyboard operations, the processor class.
#pragma once

#include <cstdint>
#include <string_view>

namespace pc {

// Ends the program from anywhere with an exit code; the exit steps run.
[[noreturn]] void Halt(int exit_code);

// The exit-step chain: a step, when run, first re-installs the step that was
// current when it was installed, so steps run last installed first.
using ExitStep = void (*)();
ExitStep CurrentExitStep();
void SetExitStep(ExitStep step);

// Runs `program` to its end or its Halt, then every exit step; returns the
// exit code (70 when an unexpected exception escaped).
int RunProgram(void (*program)());

// Keyboard: KeyWaiting tests the BIOS buffer; GetKey returns the character,
// or 0 and on the next call the scan code of an extended key.
bool KeyWaiting();
uint8_t GetKey();
inline void DiscardKeys() {
  while (KeyWaiting()) GetKey();
}
// Letters are compared after upper-casing 'a'..'z' only.
constexpr uint8_t UpperCase(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }
void SetBreakCheck(bool on);

// Text output at the cursor with the current attribute; also written to
// standard output, so that a Linux user sees it after the window closes.
void SetTextAttribute(uint8_t attribute);
void WriteLine(std::string_view text);

int ProcessorClass();  // 86, 286 or 386

// The runtime's millisecond delay: lets `ms` of machine time pass.
void Delay(uint16_t ms);

}  // namespace pc
