// Machine set-up: the VGA check, ScreenBuffer, the timer and keyboard
// handlers in front of the system's, and the closing message on every end.
#include "machine/system.h"

#include <string>

#include "music/music.h"
#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/ports.h"
#include "pc/runtime.h"
#include "pc/scan_codes.h"
#include "screen/screen.h"

namespace machine {
namespace {

// The closing byte of the sequence PauseStep follows: an E1, a second E1, then 9D, then this value
// sets Paused.
constexpr uint8_t kPauseLast = 0xC5;

}  // namespace

const char kContactAddress[] = "editors@zulander.example";

void SystemStartup() {
  pc::SetBreakCheck(false);
  if (!screen::IsVga()) {
    pc::WriteLine("VGA Required");
    pc::Halt(1);
  }
  // 0x1000 paragraphs of 16 bytes are the 65,536 bytes ScreenBuffer is meant to hold; both failure
  // paths print and halt before any vector is hooked.
  state.ScreenBuffer = pc::dos::Allocate(0x1000);
  if (state.ScreenBuffer == nullptr) {
    pc::WriteLine("Out of memory");
    pc::Halt(1);
  }
  // The keyboard vector is saved before the exit step is set, so ExitMessage always has a handler
  // to put back.
  state.SavedKeyboardVector = pc::GetVector(0x09);
  state.SavedExitStep = pc::CurrentExitStep();
  pc::SetExitStep(ExitMessage);
  // InstallMusicTimer hooks 08h first, so the vector read next is the music handler and
  // TimerHandler chains to it.
  music::InstallMusicTimer();
  state.SavedTimerVector = pc::GetVector(0x08);
  pc::SetVector(0x08, TimerHandler);
  // The held flags are cleared before KeyboardHandler is installed, because the handler writes
  // them on the first key.
  state.HeldHome = state.HeldUp = state.HeldPgUp = 0;
  state.HeldEnd = state.HeldDown = state.HeldPgDn = 0;
  pc::SetVector(0x09, KeyboardHandler);

  screen::state.CurrentPalette = screen::TextPalette;
  screen::state.FadeLevel = 64;
  screen::state.FadeStep = -2;
  // FadeTick in TimerHandler moves FadeLevel by FadeStep; this loop only shows each level,
  // discarding keys typed during the fade, until the level reaches 2.
  do {
    screen::ShowPaletteAt(screen::state.FadeLevel);
    pc::DiscardKeys();
  } while (screen::state.FadeLevel != 2);
}

void TimerHandler() {
  screen::FadeTick();
  // TickCount stands still while Paused, so everything timed by it waits too.
  if (state.Paused == 0) ++state.TickCount;
  state.SavedTimerVector();
}

void KeyboardHandler() {
  const uint8_t s = pc::InByte(0x60);
  const uint8_t k = s & 0x7F;
  // The top bit marks a release: 0xC8 gives k = 0x48 and held 0, while 0x48 gives held 1.
  const uint8_t held = s == k ? 1 : 0;
  switch (k) {
    case pc::kScanHome: state.HeldHome = held; break;
    case pc::kScanUp: state.HeldUp = held; break;
    case pc::kScanPgUp: state.HeldPgUp = held; break;
    case pc::kScanEnd: state.HeldEnd = held; break;
    case pc::kScanDown: state.HeldDown = held; break;
    case pc::kScanPgDn: state.HeldPgDn = held; break;
    default: break;
  }
  const PauseFlags p = PauseStep({state.PauseFirstE1, state.PauseSecondE1, state.Pause9D, state.Paused}, s);
  state.PauseFirstE1 = p.PauseFirstE1;
  state.PauseSecondE1 = p.PauseSecondE1;
  state.Pause9D = p.Pause9D;
  state.Paused = p.Paused;
  // Chaining lets the system's own handler still queue keys for KeyWaiting and GetKey.
  state.SavedKeyboardVector();
}

PauseFlags PauseStep(PauseFlags p, uint8_t s) {
  if (s == 0xE1) {
    if (p.PauseFirstE1) {
      p.PauseSecondE1 = 1;
    } else {
      p.PauseFirstE1 = 1;
    }
  }
  if (p.PauseSecondE1 && s == 0x9D) p.Pause9D = 1;
  if (p.Pause9D && s == kPauseLast) {
    p.PauseFirstE1 = p.PauseSecondE1 = p.Pause9D = 0;
    p.Paused = 1;
  }
  // E1, 9D and kPauseLast all have the top bit set, so the sequence never cancels the pause it
  // sets; any other make code except a modifier or lock ends it.
  if (!(s & 0x80) && !pc::IsModifierOrLock(s)) p.Paused = 0;
  return p;
}

void ExitMessage() {
  // The saved exit step goes back first, before the screen and keyboard are restored.
  pc::SetExitStep(state.SavedExitStep);
  pc::SetTextAttribute(0x07);
  screen::SetTextMode();
  pc::WriteLine("Thank you for your interest in Zulander.");
  pc::WriteLine(std::string("Send comments to ") + kContactAddress + ".");
  pc::SetVector(0x09, state.SavedKeyboardVector);
}

}  // namespace machine
