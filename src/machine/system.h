// Machine set-up: the VGA check, the shared buffer, the timer and keyboard
// handlers and the closing message.
#pragma once

#include <cstdint>

#include "pc/clock.h"
#include "pc/runtime.h"

namespace machine {

struct State {
  uint8_t* ScreenBuffer = nullptr;  // 65,536 bytes from DOS
  uint16_t TickCount = 0;           // 50 Hz, frozen while Paused
  uint8_t Paused = 0;
  uint8_t HeldHome = 0, HeldUp = 0, HeldPgUp = 0;
  uint8_t HeldEnd = 0, HeldDown = 0, HeldPgDn = 0;
  uint8_t PauseFirstE1 = 0, PauseSecondE1 = 0, Pause9D = 0;
  // What the handlers and the exit step chain to.
  pc::InterruptHandler SavedTimerVector = nullptr;
  pc::InterruptHandler SavedKeyboardVector = nullptr;
  pc::ExitStep SavedExitStep = nullptr;
};
inline State state;

extern const char kContactAddress[];

// The Pause rule of KeyboardHandler: the pause-sequence flags and Paused
// after scan code s, as a pure step.
struct PauseFlags {
  uint8_t PauseFirstE1 = 0, PauseSecondE1 = 0, Pause9D = 0, Paused = 0;
  bool operator==(const PauseFlags&) const = default;
};
PauseFlags PauseStep(PauseFlags p, uint8_t s);

void SystemStartup();
void TimerHandler();
void KeyboardHandler();
void ExitMessage();

}  // namespace machine
