// The music's timer, its chain to the system's handler, fades and rotation,
// in the sim's virtual time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/music.h"
#include "music/tune_table.h"
#include "music_fixture.h"
#include "pc/clock.h"
#include "pc/runtime.h"

namespace {

using test::kSecond;
using test::TuneText;

// Counts calls to SystemHandler, which each fixture installs on vector 08h before the music timer,
// so the tests can see the music timer pass ticks on at the system's own rate of about 18.2 per
// second.
int system_calls = 0;
void SystemHandler() { ++system_calls; }

// A pitch slide on every line: one A0h write on every tick the player runs.
std::string EveryTickTune(bool slow) {
  std::string p = "pattern 0\n00 | 0 C#4 01 101\n";
  for (int line = 1; line < 64; ++line) p += std::to_string(line) + " | 0 --- -- 101\n";
  return TuneText(p, 1, "0", slow);
}

class Timer : public test::MusicTest {
 protected:
  Timer() {
    // Each test starts from default music state, with SystemHandler already on vector 08h so that
    // InstallMusicTimer takes it as the handler to chain to and gives it back on exit.
    music::state = {};
    system_calls = 0;
    pc::SetVector(0x08, SystemHandler);
    music::InstallMusicTimer();
    // Player ticks are reported relative to this count, so the first interrupt after installation
    // is 0.
    installed_at = pc::TimerInterruptCount();
  }

  uint64_t installed_at = 0;

  // Interrupt counts at which the player ran during `seconds`.
  std::vector<uint64_t> PlayerTicks(const std::string& text, int seconds) {
    Start(text);
    // Start may already have let interrupts run; only the measured span counts.
    system_calls = 0;
    pc::AdvanceTo(pc::NowNs() + seconds * kSecond);
    std::vector<uint64_t> ticks;  // counted from the installation
    for (const pc::Opl2Write& w : pc::Opl2TakeWrites()) {
      const uint64_t k = w.tick - installed_at;
      // A tick with several A0h writes counts once: writes at ticks 5, 5, 6 give {5, 6}.
      if (w.reg == 0xA0 && (ticks.empty() || ticks.back() != k)) ticks.push_back(k);
    }
    return ticks;
  }
};

TEST_F(Timer, DetectsTheChipAndRunsFiftyTimesASecond) {
  EXPECT_TRUE(music::state.OplPresent);
  // The PIT's 1193182 Hz divided by 23861 gives about 50.005 interrupts a second, hence 500.05
  // player ticks in 10 s.
  EXPECT_EQ(music::state.TimerDivisor, 23861);
  const auto ticks = PlayerTicks(EveryTickTune(false), 10);
  EXPECT_NEAR(static_cast<double>(ticks.size()), 500.05, 1.0);
  EXPECT_NEAR(system_calls, 182.1, 1.0);  // the system's handler keeps its rate
}

TEST_F(Timer, SlowTunesTickExactlyOnTheWraps) {
  const auto ticks = PlayerTicks(EveryTickTune(true), 10);
  ASSERT_FALSE(ticks.empty());
  // Interrupt k wraps the accumulator when k * 23861 mod 65536 < 23861.
  std::vector<uint64_t> wraps;
  // For example, k = 3 gives 71583 mod 65536 = 6047, which wraps, while k = 1 and k = 2 do not.
  // The wraps average 500.05 × 23861 / 65536 ≈ 182.1 in 10 s.
  for (uint64_t k = ticks.front(); k <= ticks.back(); ++k) {
    if ((k * 23861) % 65536 < 23861) wraps.push_back(k);
  }
  EXPECT_EQ(ticks, wraps);
  EXPECT_NEAR(static_cast<double>(ticks.size()), 182.1, 1.0);
  EXPECT_NEAR(system_calls, 182.1, 1.0);
}

TEST_F(Timer, MusicOffHoldsThePosition) {
  Start(EveryTickTune(false));
  // With MusicOff set the line must not advance. Once it is cleared, about 50 lines play in a
  // second.
  music::state.MusicOff = true;
  pc::AdvanceTo(pc::NowNs() + kSecond);
  EXPECT_EQ(music::state.CurrentLine, 0);
  music::state.MusicOff = false;
  pc::AdvanceTo(pc::NowNs() + kSecond);
  EXPECT_NEAR(music::state.CurrentLine, 50, 1);
}

TEST_F(Timer, ExitSilencesAndGivesTheTimerBack) {
  Start(EveryTickTune(false));
  pc::AdvanceTo(pc::NowNs() + kSecond);
  // Runs the exit step currently registered. It must leave channel 0's B0h at zero and put
  // SystemHandler back on the vector, which then runs at 18.2 Hz.
  pc::CurrentExitStep()();
  EXPECT_FALSE(music::state.Playing);
  EXPECT_FALSE(music::state.TimerInstalled);
  EXPECT_EQ(pc::GetVector(0x08), SystemHandler);
  EXPECT_EQ(pc::Opl2Registers()[0xB0], 0);
  system_calls = 0;
  pc::AdvanceTo(pc::NowNs() + 10 * kSecond);
  EXPECT_NEAR(system_calls, 182, 1);
}

// Rotation and fades, tick by tick through the player.
class Rotation : public test::MusicTest {
 protected:
  // One pattern of 64 one-tick lines, played as tune `tune`: it ends on its
  // 64th tick.
  void StartShortTune(uint8_t tune = 3) {
    music::state.CurrentTune = tune;
    music::state.RotateMusic = true;
    Start(TuneText("pattern 0\n00 | 0 C#4 01 ---\n"));
    // With RotateMusic set, the 64th tick ends the pattern, and by then the next tune must be
    // queued.
    Tick(64);
    ASSERT_TRUE(music::state.NextTunePending);
  }

  // Fade ticks until tune `next` starts, and the master volume on the way.
  int FadeTicks(std::vector<int>& volumes, uint8_t next = 4) {
    for (int t = 1; t <= 100; ++t) {
      Tick();
      // The next tune is recognised by its body's address, not by its number.
      if (music::state.Body.data() == music::TuneBody(next).data()) return t;
      volumes.push_back(music::state.MasterVolume);
    }
    return -1;
  }
};

TEST_F(Rotation, FadesFor33TicksThenPlaysTheNextTuneAtFullVolume) {
  StartShortTune();
  // Both 256 here and 16 from volume 34 fit (volume − 32) × 256 / 32: the drop per tick, in 1/256
  // steps, that reaches 32 in 32 ticks.
  EXPECT_EQ(music::state.MusicFadeStep, 256);
  std::vector<int> volumes;
  EXPECT_EQ(FadeTicks(volumes), 33);
  EXPECT_EQ(volumes[0], 63);
  EXPECT_EQ(volumes[31], 32);
  EXPECT_EQ(music::state.CurrentTune, 4);
  EXPECT_EQ(music::state.MasterVolume, 64);
  EXPECT_FALSE(music::state.NextTunePending);
  EXPECT_TRUE(music::state.Playing);
}

TEST_F(Rotation, TheLastTuneIsFollowedByTheFirst) {
  StartShortTune(music::kTuneCount - 1);
  std::vector<int> volumes;
  EXPECT_EQ(FadeTicks(volumes, 0), 33);
  EXPECT_EQ(music::state.CurrentTune, 0);
  EXPECT_TRUE(music::state.Playing);
}

TEST_F(Rotation, FromTheLowestMenuVolumeTheFadeEndsOnTick48) {
  music::SetMasterVolume(34);
  StartShortTune();
  EXPECT_EQ(music::state.MusicFadeStep, 16);
  std::vector<int> volumes;
  EXPECT_EQ(FadeTicks(volumes), 48);
  EXPECT_EQ(volumes[15], 33);
  EXPECT_EQ(volumes[31], 32);
  EXPECT_EQ(volumes[46], 32);
  EXPECT_EQ(music::state.MasterVolume, 64);
}

TEST_F(Rotation, AVolumeChangeCancelsTheFadeButNotTheNextTune) {
  StartShortTune();
  Tick(10);
  music::SetMasterVolume(40);
  // Changing the volume clears the fade step. The tune plays on at 40, and the queued next tune
  // stays queued.
  EXPECT_EQ(music::state.MusicFadeStep, 0);
  Tick(50);  // plays on at 40 until its next end
  EXPECT_EQ(music::state.MasterVolume, 40);
  EXPECT_TRUE(music::state.NextTunePending);
  std::vector<int> volumes;
  EXPECT_GT(FadeTicks(volumes), 0);
}

TEST_F(Rotation, RequestsThatCannotFadeStopTheMusic) {
  struct Case {
    bool playing;
    uint8_t target, ticks;
  } cases[] = {{false, 32, 32}, {true, 32, 0}, {true, 64, 32}, {true, 65, 32}};
  for (const Case& c : cases) {
    Start(TuneText("pattern 0\n00 | 0 C#4 01 ---\n"));
    music::state.Playing = c.playing;
    music::FadeMusicTo(c.target, c.ticks);
    EXPECT_FALSE(music::state.Playing);
    EXPECT_EQ(music::state.MusicFadeStep, 0);
  }
  // A volume above 64 is clamped to 64.
  music::SetMasterVolume(65);
  EXPECT_EQ(music::state.MasterVolume, 64);
}

TEST_F(Rotation, PlayTuneTakesOnlyTuneNumbers) {
  music::state.CurrentTune = 6;
  // 11 and 254 are not accepted, while 255 replays CurrentTune. Tune 9 plays without becoming
  // CurrentTune.
  for (uint8_t n : {uint8_t{11}, uint8_t{254}}) {
    music::PlayTune(n);
    EXPECT_FALSE(music::state.Playing);
  }
  music::PlayTune(255);
  EXPECT_EQ(music::state.Body.data(), music::TuneBody(6).data());
  music::PlayTune(9);
  EXPECT_EQ(music::state.Body.data(), music::TuneBody(9).data());
  EXPECT_EQ(music::state.CurrentTune, 6);
}

}  // namespace
