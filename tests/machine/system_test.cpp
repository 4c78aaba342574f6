// Machine set-up: the start-up fade, the timer and keyboard handlers, and the
// closing message.
#include "machine/system.h"

#include <gtest/gtest.h>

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
  EXPECT_NEAR(machine::state.TickCount, 50 * 0.96, 2);   // only the time after Enter counts
  EXPECT_EQ(screen::state.FadeLevel, 64);                 // fades went on meanwhile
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
  EXPECT_TRUE(host::VisibleText().starts_with(
      "Thank you for your interest in Zulander.\n"
      "Send comments to editors@zulander.example.\n"))
      << host::VisibleText();
  EXPECT_EQ(pc::GetVector(0x09), bios_keyboard);
}

}  // namespace
