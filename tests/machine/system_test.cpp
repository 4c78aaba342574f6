// Machine set-up: the start-up fade, the timer and keyboard handlers, and the
// closing message.
#include "machine/system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/capture.h"
#include "pc/clock.h"
#include "pc/runtime.h"
#include "pc/video.h"
#include "screen/screen.h"
#include "support/sim_pc.h"

namespace {

using test::kMs;
using test::kSecond;

TEST(SystemStartup, FadesTheOldScreenOutInAboutSixTenthsOfASecond) {
  test::SimPc pc;
  machine::SystemStartup();
  // The chip test of InstallMusicTimer waits 80 ms before the fade.
  EXPECT_NEAR(static_cast<double>(pc::NowNs()), 0.70 * kSecond, 0.04 * kSecond);
  EXPECT_EQ(screen::state.FadeLevel, 2);
  EXPECT_EQ(screen::state.FadeStep, 0);
  EXPECT_NE(machine::state.ScreenBuffer, nullptr);
}

TEST(SystemStartup, DiscardsKeysTypedDuringTheFade) {
  test::SimPc pc;
  pc.Script("wait 200ms\ntype \"xy\"\n");
  machine::SystemStartup();
  EXPECT_FALSE(pc::KeyWaiting());
}

TEST(TimerHandler, CountsFiftyTicksASecondAndStepsFades) {
  test::SimPc pc;
  machine::SystemStartup();
  machine::state.TickCount = 0;
  screen::state.FadeStep = 2;
  pc::AdvanceTo(pc::NowNs() + 2 * kSecond);
  EXPECT_EQ(machine::state.TickCount, 100);
  EXPECT_EQ(screen::state.FadeLevel, 64);
}

struct HeldCase {
  const char* key;
  uint8_t machine::State::*flag;
};

TEST(KeyboardHandler, HeldFlagsFollowMakeAndBreak) {
  const HeldCase cases[] = {
      {"Home", &machine::State::HeldHome}, {"Up", &machine::State::HeldUp},
      {"PgUp", &machine::State::HeldPgUp}, {"End", &machine::State::HeldEnd},
      {"Down", &machine::State::HeldDown}, {"PgDn", &machine::State::HeldPgDn},
  };
  for (const HeldCase& c : cases) {
    test::SimPc pc;
    machine::SystemStartup();
    pc.Script(std::string("hold ") + c.key + " 1s\n");
    pc::AdvanceTo(pc::NowNs() + 800 * kMs);
    for (const HeldCase& other : cases) {
      EXPECT_EQ(machine::state.*other.flag, other.flag == c.flag ? 1 : 0) << c.key << " held";
    }
    pc::AdvanceTo(pc::NowNs() + 400 * kMs);
    EXPECT_EQ(machine::state.*c.flag, 0) << c.key << " released";
  }
}

TEST(KeyboardHandler, PauseFreezesTickCountUntilAnOrdinaryKey) {
  test::SimPc pc;
  machine::SystemStartup();
  pc.Script("key Pause\nwait 1s\nkey Enter\n");
  const int64_t from = pc::NowNs();
  machine::state.TickCount = 0;
  screen::state.FadeStep = 2;
  pc::AdvanceTo(from + 2 * kSecond);
  EXPECT_EQ(machine::state.Paused, 0);
  EXPECT_NEAR(machine::state.TickCount, 50 * 0.96, 2);  // only the time after Enter counts
  EXPECT_EQ(screen::state.FadeLevel, 64);               // fades went on meanwhile
}

// One key's scan codes: make and break, with E0 before the right-hand ones.
struct PauseKey {
  const char* name;
  std::vector<uint8_t> make, brk;
  bool ends_pause;  // its press is an ordinary key press
};

machine::PauseFlags Feed(machine::PauseFlags p, const std::vector<uint8_t>& codes) {
  for (uint8_t s : codes) p = machine::PauseStep(p, s);
  return p;
}

TEST(PauseStep, OnlyAnOrdinaryKeyPressEndsThePause) {
  const std::vector<uint8_t> pause = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
  const PauseKey keys[] = {
      {"Left Ctrl", {0x1D}, {0x9D}, false},
      {"Right Ctrl", {0xE0, 0x1D}, {0xE0, 0x9D}, false},
      {"Left Shift", {0x2A}, {0xAA}, false},
      {"Right Shift", {0x36}, {0xB6}, false},
      {"Left Alt", {0x38}, {0xB8}, false},
      {"Right Alt", {0xE0, 0x38}, {0xE0, 0xB8}, false},
      {"Caps Lock", {0x3A}, {0xBA}, false},
      {"Num Lock", {0x45}, {0xC5}, false},
      {"Scroll Lock", {0x46}, {0xC6}, false},
      {"Enter", {0x1C}, {0x9C}, true},
      {"Esc", {0x01}, {0x81}, true},
      {"A", {0x1E}, {0x9E}, true},
      {"Space", {0x39}, {0xB9}, true},
      {"F12", {0x58}, {0xD8}, true},
      {"Up", {0xE0, 0x48}, {0xE0, 0xC8}, true},
      {"Keypad Enter", {0xE0, 0x1C}, {0xE0, 0x9C}, true},
  };
  const machine::PauseFlags paused{0, 0, 0, 1};
  for (const PauseKey& k : keys) {
    // Pressed and released while paused: only the press of an ordinary key ends it.
    machine::PauseFlags p = Feed(paused, k.make);
    EXPECT_EQ(p.Paused, k.ends_pause ? 0 : 1) << k.name << " pressed";
    p = Feed(machine::PauseFlags{0, 0, 0, 1}, k.brk);
    EXPECT_EQ(p, paused) << k.name << " released";
    // Held while Pause is pressed: the machine pauses, and its release does not end it.
    p = Feed(Feed(Feed({}, k.make), pause), k.brk);
    EXPECT_EQ(p, paused) << k.name << " held through Pause";
  }
  // Pause and a second Pause: still paused, the sequence flags clear each time.
  EXPECT_EQ(Feed(Feed({}, pause), pause), paused);
  // Ctrl+Pause is Break (E0 46 E0 C6): it neither pauses nor releases.
  EXPECT_EQ(Feed({}, {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}), machine::PauseFlags{});
  EXPECT_EQ(Feed(paused, {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}), paused);
}

TEST(ExitMessage, EveryEndAfterStartUpShowsTheClosingLines) {
  test::SimPc pc;
  const pc::InterruptHandler bios_keyboard = pc::GetVector(0x09);
  const int code = pc::RunProgram([] {
    machine::SystemStartup();
    screen::PutText(1, 1, 0x4F, "a message written before the end");
    pc::Halt(0);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(pc::BiosVideoMode(), 0x03);
  EXPECT_TRUE(
      host::VisibleText().starts_with("Thank you for your interest in Zulander.\n"
                                      "Send comments to editors@zulander.example.\n"))
      << host::VisibleText();
  // In attribute 07h, whatever the program wrote last.
  const std::string first = "Thank you for your interest in Zulander.";
  const uint8_t* cells = screen::VideoMemory();
  for (size_t c = 0; c < first.size(); ++c) EXPECT_EQ(cells[2 * c + 1], 0x07) << "row 1 column " << c + 1;
  for (size_t c = 0; c < 20; ++c) EXPECT_EQ(cells[160 + 2 * c + 1], 0x07) << "row 2 column " << c + 1;
  EXPECT_EQ(pc::GetVector(0x09), bios_keyboard);
}

}  // namespace
