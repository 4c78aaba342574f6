// The emulated PC's clock, timer, keyboard and exit chain.
#include <gtest/gtest.h>

#include "pc/keyboard.h"
#include "pc/ports.h"
#include "pc/runtime.h"
#include "pc/video.h"
#include "support/sim_pc.h"

namespace {

using test::kMs;
using test::kSecond;

// Drives the emulated PC's devices through their host calls and checks each result against
// simulated time. The timer must interrupt at the programmed divisor's rate. Retrace and blanking
// waits must land on frame and scan-line boundaries. The keyboard buffer must store characters and
// extended keys, drop keys when full, and hold the program on Pause. RunProgram must run the
// chained exit steps in reverse order on every kind of end, and a stop request must end a program
// at its next host call.
struct RateCase {
  uint16_t divisor;  // 0 stands for 65536
  uint64_t ticks_in_10s;
};

TEST(Timer, InterruptsAtTheProgrammedRate) {
  // The 1193182 Hz clock over 65536 gives 18.2 Hz, which is 182 interrupts in 10 s. Divided by
  // 23861 it gives 50.005 Hz, or 500. Divided by 11932 it gives 99.998 Hz, or 999.
  for (const RateCase c : {RateCase{0, 182}, RateCase{23861, 500}, RateCase{11932, 999}}) {
    test::SimPc pc;
    if (c.divisor != 0) {
      // 0x36 selects channel 0, low byte then high byte, mode 3; divisor 0 keeps the power-on
      // reload.
      pc::OutByte(0x43, 0x36);
      pc::OutByte(0x40, static_cast<uint8_t>(c.divisor & 0xFF));
      pc::OutByte(0x40, static_cast<uint8_t>(c.divisor >> 8));
    }
    const uint64_t before = pc::TimerInterruptCount();
    pc::AdvanceTo(pc::NowNs() + 10 * kSecond);
    EXPECT_EQ(pc::TimerInterruptCount() - before, c.ticks_in_10s) << "divisor " << c.divisor;
  }
}

TEST(Video, RetraceAndBlankingWaitsKeepVgaTiming) {
  test::SimPc pc;
  pc::WaitRetraceStart();
  const int64_t start = pc::NowNs();
  // A retrace starts on a whole frame, so 70 waits take 70 frames of about 14.27 ms.
  EXPECT_EQ(start % pc::kFrameNs, 0);
  for (int i = 0; i < 70; ++i) pc::WaitRetraceStart();
  EXPECT_NEAR(static_cast<double>(pc::NowNs() - start), 0.9988 * kSecond, 0.001 * kSecond);
  const int64_t lines_from = pc::NowNs();
  for (int i = 0; i < 32; ++i) pc::WaitBlankingStart();
  EXPECT_EQ(pc::NowNs() - lines_from, 32 * pc::kScanLineNs);
}

TEST(Keyboard, BiosBufferStoresCharactersAndExtendedKeys) {
  test::SimPc pc;
  pc::QueueScanCode(0x1E, 'a');
  // A release code (bit 7 set) stores nothing, and 0xE0 only prefixes the next code.
  pc::QueueScanCode(0x9E);
  pc::QueueScanCode(0xE0);
  pc::QueueScanCode(0x48);  // Up: no character
  pc::QueueScanCode(0xE0);
  pc::QueueScanCode(0xC8);
  pc::QueueScanCode(0x2A);  // Shift alone stores nothing
  pc::QueueScanCode(0xAA);
  ASSERT_TRUE(pc::KeyWaiting());
  EXPECT_EQ(pc::GetKey(), 'a');
  // An extended key is read as 0 first and then its scan code.
  EXPECT_EQ(pc::GetKey(), 0);
  EXPECT_EQ(pc::GetKey(), 0x48);
  EXPECT_FALSE(pc::KeyWaiting());
}

TEST(Keyboard, FullBufferDropsTheSixteenthKey) {
  test::SimPc pc;
  for (int i = 0; i < 16; ++i) pc::QueueScanCode(0x02, static_cast<uint8_t>('a' + i));
  int keys = 0;
  while (pc::KeyWaiting()) {
    EXPECT_EQ(pc::GetKey(), 'a' + keys);
    ++keys;
  }
  // A full buffer holds fifteen keys, so the sixteenth is lost.
  EXPECT_EQ(keys, 15);
}

TEST(Keyboard, PauseHoldsTheForegroundUntilAnOrdinaryKey) {
  test::SimPc pc;
  pc.Script("wait 100ms\nkey Pause\nwait 1s\nkey Enter\n");
  pc::AdvanceTo(50 * kMs);
  const uint64_t ticks = pc::TimerInterruptCount();
  // The host call that sees Pause returns only after Enter.
  while (pc::NowNs() < 200 * kMs) pc::KeyWaiting();
  // Enter comes at 1100 ms; the bound allows up to one tick of slack beyond it.
  EXPECT_GE(pc::NowNs(), 1140 * kMs);
  // About one second passes at 18.2 Hz, so more than 15 interrupts must arrive.
  EXPECT_GT(pc::TimerInterruptCount(), ticks + 15);  // interrupts kept running
  EXPECT_FALSE(pc::KeyWaiting());                    // the releasing key is swallowed
}

// Globals, because an ExitStep is a plain function pointer and cannot capture. Each step
// reinstalls the step it replaced before recording itself, which is how the chain continues.
int steps_run[3];
int step_count = 0;
pc::ExitStep previous[3];
void Step0() {
  pc::SetExitStep(previous[0]);
  steps_run[step_count++] = 0;
}
void Step1() {
  pc::SetExitStep(previous[1]);
  steps_run[step_count++] = 1;
}
void Step2() {
  pc::SetExitStep(previous[2]);
  steps_run[step_count++] = 2;
}

struct EndCase {
  void (*program)();
  int exit_code;
};

TEST(Runtime, EveryEndRunsTheExitStepsLastInstalledFirst) {
  const EndCase cases[] = {
      {[] {}, 0},
      {[] { pc::Halt(3); }, 3},
      {[] { throw std::runtime_error("boom"); }, 70},
  };
  for (const EndCase& c : cases) {
    test::SimPc pc;
    step_count = 0;
    pc::ExitStep steps[] = {Step0, Step1, Step2};
    for (int i = 0; i < 3; ++i) {
      previous[i] = pc::CurrentExitStep();
      pc::SetExitStep(steps[i]);
    }
    // A normal return ends with 0, Halt with its code, and an uncaught exception with 70; the
    // steps must run in all three cases.
    EXPECT_EQ(pc::RunProgram(c.program), c.exit_code);
    ASSERT_EQ(step_count, 3);
    EXPECT_EQ(steps_run[0], 2);
    EXPECT_EQ(steps_run[1], 1);
    EXPECT_EQ(steps_run[2], 0);
  }
}

TEST(Runtime, StopRequestEndsTheProgramAtTheNextHostCall) {
  test::SimPc pc;
  const int code = pc::RunProgram([] {
    // The loop never ends by itself. Its KeyWaiting host call is where the stop takes effect, and
    // the code given to RequestStop becomes the exit code.
    pc::RequestStop(143);
    for (;;) pc::KeyWaiting();
  });
  EXPECT_EQ(code, 143);
}

}  // namespace
