// The replay engine's rules, seen through the chip's register writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "music_fixture.h"

namespace {

using test::MusicTest;
using test::TuneText;
using test::Writes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

using Engine = MusicTest;

// The F-number and block of every key-on in `w`, for channel `ch`.
std::vector<int> KeyOns(const Writes& w, int ch) {
  std::vector<int> notes;
  int low = 0;
  for (auto [reg, value] : w) {
    if (reg == 0xA0 + ch) low = value;
    if (reg == 0xB0 + ch && (value & 0x20)) notes.push_back((value & 0x1F) << 8 | low);
  }
  return notes;
}

TEST(EngineData, PitchValueAndOffsetsMatchTheChip) {
  EXPECT_EQ(music::FNumberTable[1], 363);
  EXPECT_EQ(music::FNumberTable[12], 686);
  EXPECT_EQ(music::OperatorOffsets[4], 0x09);
}

TEST_F(Engine, NoteLoadsInstrumentSetsVolumeAndKeysOn) {
  Start(TuneText("pattern 0\n00 | 4 C#4 01 ---\n"));
  // Channel 4: modulator operator 09h, carrier 0Ch.
  EXPECT_THAT(Tick(), ElementsAre(Pair(0xB4, 0x00), Pair(0x29, 0x21), Pair(0x2C, 0x11), Pair(0x49, 0x43),
                                  Pair(0x4C, 0x52), Pair(0x69, 0xF4), Pair(0x6C, 0xF3), Pair(0x89, 0x45),
                                  Pair(0x8C, 0x35), Pair(0xE9, 0x02), Pair(0xEC, 0x01), Pair(0xC4, 0x0E),
                                  Pair(0x4C, 0x52),                      // volume, unscaled
                                  Pair(0xA4, 0x6B), Pair(0xB4, 0x31)));  // 363, block 4, key on
}

TEST_F(Engine, KeyOffAndInstrumentChanges) {
  Start(
      TuneText("pattern 0\n"
               "00 | 0 C#4 01 ---\n"
               "01 | 0 off 02 ---\n"     // loads 2, key stays off
               "02 | 0 D-4 -- ---\n"     // keeps instrument 2
               "03 | 0 --- 01 ---\n"));  // no note: instrument ignored
  Tick();
  const Writes off = Tick();
  EXPECT_EQ(off.front(), std::make_pair(0xB0, 0x11));
  EXPECT_EQ(off.back(), std::make_pair(0xC0, 0x01));
  EXPECT_EQ(off.size(), 12u);
  EXPECT_EQ(Reg(0xB0) & 0x20, 0);
  // Additive: the volume refresh sets both operators.
  EXPECT_THAT(Tick(), ElementsAre(Pair(0xB0, 0x11), Pair(0x43, 0x8A), Pair(0x40, 0x4A), Pair(0xA0, 0x81),
                                  Pair(0xB0, 0x31)));
  EXPECT_THAT(Tick(), IsEmpty());
}

TEST_F(Engine, UndefinedInstrumentKeepsWhatAnEarlierTuneLeft) {
  Start(TuneText("pattern 0\n00 | 0 C#4 01 ---\n", 1, "0", false,
                 "instrument 7  01 02 03 04 05 06 07 08 00 00 00\n"));
  // Slot 7 now holds that record; slot 9 was never defined.
  Start(TuneText("pattern 0\n00 | 0 C#4 07 ---\n01 | 1 C#4 09 ---\n"));
  const Writes seven = Tick();
  EXPECT_THAT(seven, ::testing::Contains(Pair(0x20, 0x02)));
  EXPECT_EQ(seven.size(), 15u);
  EXPECT_THAT(Tick(), ElementsAre(Pair(0xB1, 0x00), Pair(0x44, 0x00), Pair(0xA1, 0x6B), Pair(0xB1, 0x31)));
}

struct SlideCase {
  const char* entry;
  int speed;
  std::vector<std::pair<int, int>> pitch_writes;  // (B0, A0) after the note
};

TEST_F(Engine, PitchSlidesRenormaliseTheTopC) {
  const SlideCase cases[] = {
      // C-5 is note 12 of block 4, F-number 686: up 5 gives block 5, 347.
      {"0 C-5 01 105", 3, {{0x35, 0x5B}, {0x35, 0x60}, {0x35, 0x65}}},
      // Down 5: block 4, 681; the slide lasts the line's three ticks.
      {"0 C-5 01 205", 3, {{0x32, 0xA9}, {0x32, 0xA4}, {0x32, 0x9F}}},
  };
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(c.entry);
    Start(TuneText(std::string("pattern 0\n00 | ") + c.entry + "\n", c.speed));
    std::vector<std::pair<int, int>> pitches;
    for (int t = 0; t < c.speed + 1; ++t) {
      const Writes w = Tick();
      for (size_t i = 0; i + 1 < w.size(); ++i) {
        if (w[i].first == 0xB0 && w[i + 1].first == 0xA0) {
          pitches.emplace_back(w[i].second, w[i + 1].second);
        }
      }
    }
    EXPECT_EQ(pitches, c.pitch_writes);  // and nothing on the next line's tick
  }
}

TEST_F(Engine, ToneSlideGlidesWithoutRetriggering) {
  Start(
      TuneText("pattern 0\n"
               "00 | 0 C#4 01 ---\n"
               "01 | 0 D-4 02 310\n"   // target 385, 16 a tick
               "02 | 0 C#4 -- 300\n",  // back down at the same speed
               2));
  Tick(2);
  // No key-off, no instrument: only the slide, which reaches 385 on its second tick.
  EXPECT_THAT(Tick(), ElementsAre(Pair(0xB0, 0x31), Pair(0xA0, 0x7B)));
  EXPECT_THAT(Tick(), ElementsAre(Pair(0xB0, 0x31), Pair(0xA0, 0x81)));
  EXPECT_THAT(Tick(), ElementsAre(Pair(0xB0, 0x31), Pair(0xA0, 0x71)));
  EXPECT_THAT(Tick(), ElementsAre(Pair(0xB0, 0x31), Pair(0xA0, 0x6B)));
  EXPECT_FALSE(music::state.Channels[0].ToneSlideOn);
}

TEST_F(Engine, VolumeSlidesAndSetVolume) {
  struct Case {
    const char* effect;
    int carrier_level;  // 43h after one tick of the line
  } cases[] = {
      {"A31", 0x7F},  // 49: quieter by 49 from 45, held at 0
      {"A33", 0x51},  // 51: louder by one
      {"C40", 0x40},  // 64 at master volume 64: attenuation 0, key-scale bits kept
      {"C00", 0x7F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    Start(TuneText(std::string("pattern 0\n00 | 0 C#4 01 ") + c.effect + "\n", 2));
    Tick();
    EXPECT_EQ(Reg(0x43), c.carrier_level);
  }
  Start(TuneText("pattern 0\n00 | 0 C#4 01 A32\n", 2));  // 50: no slide
  Tick();
  EXPECT_THAT(Tick(), IsEmpty());

  // Additive: both operators get the attenuation, each keeps its key-scale bits.
  Start(TuneText("pattern 0\n00 | 0 C#4 02 C20\n", 2));
  Tick();
  EXPECT_EQ(Reg(0x43), 0x9F);
  EXPECT_EQ(Reg(0x40), 0x5F);
}

TEST_F(Engine, EveryRefreshBelowFullVolumeScalesAgain) {
  Start(TuneText("pattern 0\n00 | 0 C#4 01 C3F\n", 6));
  Tick();
  music::state.MasterVolume = 32;
  std::vector<int> levels;
  for (int i = 0; i < 6; ++i) {
    music::RefreshAllVolumes();
    levels.push_back(63 - (Reg(0x43) & 0x3F));
  }
  EXPECT_EQ(levels, (std::vector<int>{31, 15, 7, 3, 1, 0}));
}

TEST_F(Engine, AMasterVolumeChangeReachesEveryChannel) {
  // A note at volume 48 on each of the nine channels; odd channels additive.
  std::string line = "00";
  for (int ch = 0; ch < 9; ++ch)
    line += " | " + std::to_string(ch) + " C#4 0" + std::to_string(1 + ch % 2) + " C30";
  struct Case {
    uint8_t master;
    int attenuation;  // 63 - (master * 48 >> 6), from attenuation 15 at full volume
  } cases[] = {{32, 39}, {0, 63}, {63, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.master});
    music::state.MasterVolume = 64;
    Start(TuneText("pattern 0\n" + line + "\n", 6));
    Tick();
    music::SetMasterVolume(c.master);
    for (int ch = 0; ch < 9; ++ch) {
      const int op = music::OperatorOffsets[ch];
      const bool additive = ch % 2 == 1;
      EXPECT_EQ(Reg(0x43 + op), (additive ? 0x80 : 0x40) | c.attenuation) << "channel " << ch;
      EXPECT_EQ(Reg(0x40 + op), additive ? 0x40 | c.attenuation : 0x43) << "channel " << ch;
    }
  }
}

TEST_F(Engine, LinesFollowTheSpeed) {
  struct Case {
    int speed;
    const char* first_effect;
    std::vector<int> line_ticks;  // ticks (from 1) at which lines 0, 1, 2 key on
  } cases[] = {
      {2, "---", {1, 3, 5}},
      {0, "---", {1, 257, 513}},
      {1, "F03", {1, 4, 7}},  // set speed governs the wait after its own line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Start(TuneText(std::string("pattern 0\n00 | 0 C#4 01 ") + c.first_effect +
                       "\n01 | 0 D-4 -- ---\n02 | 0 D#4 -- ---\n",
                   c.speed));
    std::vector<int> ticks;
    for (int t = 1; t <= c.line_ticks.back(); ++t) {
      if (!KeyOns(Tick(), 0).empty()) ticks.push_back(t);
    }
    EXPECT_EQ(ticks, c.line_ticks);
  }
}

TEST_F(Engine, AnEmptyLineStillEndsTheSlides) {
  Start(TuneText("pattern 0\n00 | 0 C#4 01 105\n02 | 0 D-4 -- ---\n", 2));
  Tick(2);
  EXPECT_THAT(Tick(), IsEmpty());  // line 1 holds nothing
}

TEST_F(Engine, PatternBreakSkipsTheRestOfTheLine) {
  Start(
      TuneText("pattern 0\n"
               "00 | 0 C#4 01 --- | 1 --- -- D05 | 2 D-4 01 ---\n"
               "pattern 1\n"
               "02 | 3 E-4 01 ---\n"
               "05 | 4 F-4 01 ---\n",
               2, "0 1"));
  const Writes first = Tick();
  EXPECT_EQ(KeyOns(first, 0).size(), 1u);
  EXPECT_TRUE(KeyOns(first, 2).empty());
  // The line after a break comes Speed + 1 ticks later: line 5 of pattern 1.
  EXPECT_THAT(Tick(2), IsEmpty());
  const Writes next = Tick();
  EXPECT_TRUE(KeyOns(next, 3).empty());
  EXPECT_EQ(KeyOns(next, 4).size(), 1u);
  EXPECT_EQ(music::state.OrderPosition, 1);
  EXPECT_EQ(music::state.CurrentLine, 6);
}

TEST_F(Engine, PatternBreakToTheLastLineThenTheNextOrderEntry) {
  Start(
      TuneText("pattern 0\n"
               "00 | 0 C#4 01 D3F\n"
               "pattern 1\n"
               "62 | 3 E-4 01 ---\n"
               "63 | 4 F-4 01 ---\n",
               2, "0 1"));
  Tick();
  EXPECT_THAT(Tick(2), IsEmpty());
  const Writes last = Tick();  // line 63 of pattern 1, and nothing before it
  EXPECT_TRUE(KeyOns(last, 3).empty());
  EXPECT_EQ(KeyOns(last, 4).size(), 1u);
  // The pattern is done after its last line: the order list wraps to
  // pattern 0, whose line 0 comes a normal line's wait later and breaks again.
  EXPECT_EQ(music::state.OrderPosition, 0);
  EXPECT_EQ(music::state.CurrentLine, 0);
  EXPECT_THAT(Tick(), IsEmpty());
  EXPECT_EQ(KeyOns(Tick(), 0).size(), 1u);
  EXPECT_EQ(music::state.OrderPosition, 1);
  EXPECT_EQ(music::state.CurrentLine, 63);
}

TEST_F(Engine, OrderListWrapsAndJumps) {
  // Each pattern breaks on its only line, so a new order entry comes every
  // two ticks; the note names the pattern.
  const std::string patterns =
      "pattern 0\n00 | 0 C#4 01 D00\npattern 1\n00 | 0 D-4 01 D00\npattern 2\n00 | 0 D#4 01 D00\n";
  struct Case {
    const char* order;
    std::vector<int> patterns_played;
  } cases[] = {
      {"0 1 2", {0, 1, 2, 0, 1, 2}},
      {"0 1 2 jump:1", {0, 1, 2, 1, 2, 1}},
      {"0 jump:2 1 jump:4 2", {0, 1, 2, 0, 1, 2}},  // markers in a chain
  };
  const int fnum_of[] = {363, 385, 408};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    Start(TuneText(patterns, 1, c.order));
    std::vector<int> played;
    for (int t = 0; t < 12; ++t) {
      for (int kb : KeyOns(Tick(), 0)) {
        played.push_back(static_cast<int>(std::find(fnum_of, fnum_of + 3, kb & 0x3FF) - fnum_of));
      }
    }
    EXPECT_EQ(played, c.patterns_played);
    EXPECT_FALSE(music::state.NextTunePending);  // no rotation: the end calls nothing
  }
}

TEST_F(Engine, StartTuneRefusesWithoutChipOrTimer) {
  Start(TuneText("pattern 0\n00 | 0 C#4 01 ---\n"));
  const auto body = music::state.Body;
  const std::vector<uint8_t> other = tunes::CompileTune(TuneText("pattern 0\n00 | 0 D-4 01 ---\n")).body;
  music::state.OplPresent = false;
  EXPECT_EQ(music::StartTune(other), 1);
  music::state.OplPresent = true;
  music::state.TimerInstalled = false;
  EXPECT_EQ(music::StartTune(other), 2);
  EXPECT_EQ(music::state.Body.data(), body.data());
  EXPECT_TRUE(music::state.Playing);
  EXPECT_THAT(Taken(), IsEmpty());
}

TEST_F(Engine, SilenceChipWritesEveryRegisterOnce) {
  music::SilenceChip();
  const Writes w = Taken();
  ASSERT_EQ(w.size(), 214u);
  for (size_t i = 0; i < w.size(); ++i) {
    const int reg = 0x20 + static_cast<int>(i);
    EXPECT_EQ(w[i], std::make_pair(reg, reg >= 0x43 && reg <= 0x54 ? 0x3F : 0x00));
  }
}

// Bodies that break the format's limits: the engine must stay inside them
// (ASan watches) and never hang.
TEST_F(Engine, MalformedBodiesStayInside) {
  const std::vector<std::vector<uint8_t>> bodies = {
      {},
      {0x81, 'n', 'o', ' ', 'e', 'n', 'd'},  // description without its zero
      {0x01, 0x05, 0x11, 0x22},              // instrument cut short
      {0x01, 0x00, 0x05, 0x00},              // order list cut short
      {0x01, 0x00, 0x02, 0x00, 0x81},        // jump marker to itself
      {0x01, 0x00, 0x03, 0x00, 0x82, 0x81},  // markers in a loop
      {0x01, 0x00, 0x01, 0x28},              // pattern 40
      {0x01, 0x00, 0x01, 0x00, 0xFF, 0xFF},  // pattern beyond the body
      {0x01, 0x00, 0x01, 0x00, 0x05, 0x00},  // pattern inside the header
  };
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(i);
    // Exactly sized copies, so that ASan sees any read past the end.
    const std::vector<uint8_t> body(bodies[i]);
    music::StartTune(body);
    Tick(3000);
  }
  // Lines that break off mid-entry, invalid notes, channels and huge slides.
  std::vector<uint8_t> lines = tunes::CompileTune(TuneText("pattern 0\n00 | 0 C#4 01 ---\n")).body;
  const size_t pattern_at = lines.size() - 4;
  lines.resize(pattern_at);
  lines.insert(lines.end(), {0x00, 0x0C, 0x1D, 0x10,        // channel 12
                             0x01, 0x4E, 0x10, 0x02, 0x1F,  // note 14, slide up by 31
                             0x02, 0x40, 0x12, 0x7F,        // note 0, octave 4
                             0x03, 0x71, 0x11, 0x7F,        // slide up 127 a tick
                             0x84, 0x7C, 0x1A});            // last entry, its parameter cut off
  music::StartTune(lines);
  Tick(3000);
  for (auto [reg, value] : Taken()) ASSERT_LE(reg, 0xF5);
}

}  // namespace
