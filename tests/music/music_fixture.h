// A fresh sim machine with the music at its start state, tunes written in the
// tune text form, and the chip's register writes as the tests' window.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "music/engine.h"
#include "pc/opl2.h"
#include "support/sim_pc.h"
#include "tune_compiler.h"

namespace test {

// Instrument 1 is FM with key-scale bits on both levels; 2 is additive.
inline const char kInstruments[] =
    "instrument 1  11 21 52 43 F3 F4 35 45 0E 01 02\n"
    "instrument 2  31 41 8A 45 F2 F2 36 46 01 03 00\n";

// A tune of the given speed and order list with these patterns.
inline std::string TuneText(const std::string& patterns, int speed = 1, const std::string& order = "0",
                            bool slow = false, const std::string& instruments = kInstruments) {
  return "title A tune for the tests\nspeed " + std::to_string(speed) + "\ntimer " +
         (slow ? "slow" : "normal") + "\n" + instruments + "order " + order + "\n" + patterns;
}

using Writes = std::vector<std::pair<int, int>>;

class MusicTest : public ::testing::Test {
 protected:
  MusicTest() {
    pc::Opl2KeepWrites(true);
    // The engine alone: chip and timer taken as present, no handler hooked.
    music::state.OplPresent = true;
    music::state.TimerInstalled = true;
  }
  ~MusicTest() override { pc::Opl2KeepWrites(false); }

  uint8_t Start(const std::string& text) {
    bodies_.push_back(tunes::CompileTune(text).body);
    const uint8_t result = music::StartTune(bodies_.back());
    pc::Opl2TakeWrites();
    return result;
  }

  // Runs n ticks and returns the register writes they made.
  static Writes Tick(int n = 1) {
    for (int i = 0; i < n; ++i) music::PlayerTick();
    return Taken();
  }

  static Writes Taken() {
    Writes w;
    for (const pc::Opl2Write& x : pc::Opl2TakeWrites()) w.emplace_back(x.reg, x.value);
    return w;
  }

  static int Reg(int r) { return pc::Opl2Registers()[r]; }

  SimPc machine;
  std::vector<std::vector<uint8_t>> bodies_;  // the bodies stay put while they play
};

}  // namespace test
