// The eleven built-in tunes: the shape the engine is built to cope with, and
// enough music before each loop.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "music/music.h"
#include "music/tune_table.h"
#include "music_fixture.h"

namespace {

// Checks every built-in tune body by walking its bytes the way the compiled layout is read: flags,
// description, instruments, order list, pattern table, pattern lines. WalkBody collects what it
// finds into a Walk, and the first test compares that with the row of kShapes at the tune's index
// and with fixed rules on markers, effect parameters and instruments. The second test plays each
// tune through the player until it asks for the next tune. It checks the elapsed time at the tick
// rate in use, and it checks from the recorded OPL2 writes that at least seven channels were keyed
// on.
struct Shape {
  int speed;
  bool slow;
  bool description;
  int instruments;
  int order_entries;
  int end_position;  // of the first jump marker, or -1 when the list just wraps
  int end_target;
  std::set<int> effects;
};

// Indexed by tune number, so the rows must stay in the order of music::TuneTable.
const Shape kShapes[11] = {
    {3, false, true, 14, 21, 20, 4, {0x1, 0x2, 0x3, 0xA, 0xC}},
    {2, true, true, 10, 50, 19, 0, {0x2, 0xC, 0xF}},
    {4, false, true, 15, 17, 16, 2, {0x1, 0x2, 0x3, 0xC}},
    {2, true, true, 9, 50, 23, 0, {}},
    {4, false, true, 13, 10, 9, 0, {0x1, 0x2, 0x3, 0xA, 0xC, 0xD}},
    {4, false, true, 14, 26, 25, 4, {0x1, 0x2, 0x3, 0xA, 0xC}},
    {6, false, false, 14, 11, 10, 0, {0xC}},
    {2, true, true, 9, 50, 33, 0, {0xD}},
    {6, false, true, 14, 5, -1, 0, {0x2, 0xC}},
    {4, false, true, 17, 17, 16, 0, {0x1, 0x2, 0x3, 0xA, 0xC, 0xD}},
    {2, true, true, 9, 50, 21, 0, {}},
};

// What a walk of a body finds.
struct Walk {
  int flags = 0;
  std::set<int> defined, used, additive, effects, break_params, speed_params;
  std::vector<int> order;
  int first_pattern_word = 0, pattern_data_at = 0;
  bool patterns_present = true, notes_valid = true;
};

// Trusts the body's own lengths and terminators and checks no bounds while reading; only the final
// EXPECT_LE catches a pattern that ran past the end.
Walk WalkBody(std::span<const uint8_t> body) {
  const uint8_t* b = body.data();
  Walk w;
  size_t p = 0;
  w.flags = b[p++];
  if (w.flags & 0x80) {
    while (b[p++] != 0) {}
  }
  // A zero number ends the instrument list. Otherwise the number is followed by eleven bytes, and
  // bit 0 of the ninth of them marks the instrument as additive.
  while (const int n = b[p++]) {
    w.defined.insert(n);
    if (b[p + 8] & 1) w.additive.insert(n);
    p += 11;
  }
  const int length = b[p++];
  w.order.assign(b + p, b + p + length);
  p += length;
  const size_t table = p;
  w.pattern_data_at = static_cast<int>(table + 64);
  w.first_pattern_word = b[table] | b[table + 1] << 8;
  // Patterns after the first jump marker are never played, so only entries before it must have a
  // nonzero word.
  for (int entry : w.order) {
    if (entry & 0x80) break;
    const int word = b[table + 2 * entry] | b[table + 2 * entry + 1] << 8;
    if (word == 0) w.patterns_present = false;
  }
  for (int pat = 0; pat < 32; ++pat) {
    const int word = b[table + 2 * pat] | b[table + 2 * pat + 1] << 8;
    if (word == 0) continue;
    // Words count from the start of the file, which has a 17-byte header before the body.
    size_t q = word - 17u;
    for (bool last_line = false; !last_line;) {
      last_line = b[q++] & 0x80;
      for (bool last = false; !last;) {
        last = b[q] & 0x80;
        const int note = b[q + 1], ie = b[q + 2];
        if (note != 0) {
          // The note byte's bit 7 becomes bit 4 of the instrument number and the next byte's high
          // nibble gives bits 0 to 3. For example, 0xC1 with 0x10 gives 17.
          w.used.insert((note & 0x80) >> 3 | ie >> 4);
          const int n = note & 0x0F;
          // A note nibble of 0, 13 or 14 in a nonzero note byte is not accepted; 15 is the
          // key-off.
          if (n == 0 || n == 13 || n == 14) w.notes_valid = false;
        }
        if (ie & 0x0F) {
          w.effects.insert(ie & 0x0F);
          if ((ie & 0x0F) == 0xD) w.break_params.insert(b[q + 3]);
          if ((ie & 0x0F) == 0xF) w.speed_params.insert(b[q + 3]);
        }
        // Only an entry with an effect carries a parameter byte, so the entry's size decides where
        // the next entry begins.
        q += (ie & 0x0F) ? 4 : 3;
      }
    }
    EXPECT_LE(q, body.size());
  }
  // Entries with no instrument give 0, which is not a real instrument number.
  w.used.erase(0);
  return w;
}

TEST(TuneTable, EachTuneHasTheStoredShape) {
  for (int t = 0; t < music::kTuneCount; ++t) {
    SCOPED_TRACE("tune " + std::to_string(t));
    const music::TuneRow& row = music::TuneTable[t];
    const Shape& s = kShapes[t];
    const Walk w = WalkBody(music::TuneBody(t));
    EXPECT_GE(row.TuneTitle[0], 23);
    EXPECT_LE(row.TuneTitle[0], 29);
    EXPECT_EQ(w.flags & 0x1F, s.speed);
    EXPECT_EQ((w.flags & 0x40) != 0, s.slow);
    EXPECT_EQ((w.flags & 0x80) != 0, s.description);
    EXPECT_EQ(static_cast<int>(w.defined.size()), s.instruments);
    ASSERT_EQ(static_cast<int>(w.order.size()), s.order_entries);
    // The first pattern's data must begin right after the 64-byte table.
    EXPECT_EQ(w.first_pattern_word, w.pattern_data_at + 17);
    EXPECT_TRUE(w.patterns_present);
    EXPECT_TRUE(w.notes_valid);
    EXPECT_EQ(w.effects, s.effects);
    if (s.end_position < 0) {
      for (int e : w.order) EXPECT_EQ(e & 0x80, 0);
    } else {
      for (int i = 0; i < s.end_position; ++i) EXPECT_EQ(w.order[i] & 0x80, 0) << i;
      EXPECT_EQ(w.order[s.end_position], 0x80 | s.end_target);
      // Whatever follows the first marker is never reached: only markers.
      for (int i = s.end_position; i < s.order_entries; ++i) EXPECT_NE(w.order[i] & 0x80, 0) << i;
    }
    // Every pattern break (effect D) in these tunes has parameter 0, and every speed effect (F)
    // has parameter 2.
    for (int p : w.break_params) EXPECT_EQ(p, 0);
    for (int p : w.speed_params) EXPECT_EQ(p, 2);
    const bool additive_expected = t == 6 || t == 7 || t == 10;
    EXPECT_EQ(!w.additive.empty(), additive_expected);
    std::set<int> undefined;
    for (int i : w.used) {
      if (!w.defined.count(i)) undefined.insert(i);
    }
    // Only tunes 1 and 5 play an instrument number that their list does not define.
    EXPECT_EQ(!undefined.empty(), t == 1 || t == 5);
  }
}

using TunePlayback = test::MusicTest;

// Seconds of music before each tune first reaches its end; five patterns at
// speed 6 (tune 8) can last no longer than 38.4 s.
TEST_F(TunePlayback, EachTunePlaysLongEnoughBeforeItLoops) {
  for (int t = 0; t < music::kTuneCount; ++t) {
    SCOPED_TRACE("tune " + std::to_string(t));
    // Each tune starts from the same state, so none inherits a fade or a lowered volume from the
    // one before.
    music::state.RotateMusic = true;
    music::state.NextTunePending = false;
    music::state.MusicFadeStep = 0;
    music::state.MasterVolume = 64;
    music::PlayTune(static_cast<uint8_t>(t));
    // Drops the writes made while starting, so only the ticks' writes are counted below.
    pc::Opl2TakeWrites();
    int ticks = 0;
    while (!music::state.NextTunePending && ticks < 20000) {
      music::PlayerTick();
      ++ticks;
    }
    // When not every interrupt ticks the player, the rate is 50.005 × 23861 / 65536 ≈ 18.2 Hz. The
    // cap of 20000 ticks is then about 1099 s, and about 400 s at the full rate.
    const double rate_hz = music::state.TickEveryInterrupt ? 50.005 : 50.005 * 23861 / 65536;
    EXPECT_GE(ticks / rate_hz, t == 8 ? 38.0 : 40.0);
    EXPECT_LT(ticks, 20000);
    // Melody, counter line, chords, bass and percussion all sounded.
    std::set<int> keyed;
    for (const pc::Opl2Write& w : pc::Opl2TakeWrites()) {
      // Bit 0x20 of the OPL2 registers B0h to B8h is key-on, one register per channel 0 to 8.
      if (w.reg >= 0xB0 && w.reg <= 0xB8 && (w.value & 0x20)) keyed.insert(w.reg - 0xB0);
    }
    EXPECT_GE(keyed.size(), 7u);
  }
}

}  // namespace
