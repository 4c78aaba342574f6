// Screen services: fade rules, palette scaling, font and scroll origin.
#include "screen/screen.h"

#include <gtest/gtest.h>

#include "machine/system.h"
#include "pc/video.h"
#include "support/sim_pc.h"

namespace {

struct FadeCase {
  uint8_t level;
  int8_t step;
  uint8_t level_after;
  int8_t step_after;
};

// Each case sets FadeLevel and FadeStep, runs one FadeTick and checks both. A tick adds the step
// to the level, but the level stays between 2 and 64, and the step drops to 0 when the level
// reaches either end. For example, 63 + 2 stops at 64 rather than 65, and 4 − 2 lands exactly on 2
// and also stops. With step 0 nothing moves.
TEST(FadeTick, StepsAndClampsAtBothEnds) {
  const FadeCase cases[] = {
      {3, -2, 2, 0},    {62, 2, 64, 0}, {63, 2, 64, 0}, {40, 0, 40, 0},
      {64, -1, 63, -1}, {10, 2, 12, 2}, {4, -2, 2, 0},  {2, -1, 2, 0},
  };
  for (const FadeCase& c : cases) {
    screen::state.FadeLevel = c.level;
    screen::state.FadeStep = c.step;
    screen::FadeTick();
    EXPECT_EQ(screen::state.FadeLevel, c.level_after) << int{c.level} << "/" << int{c.step};
    EXPECT_EQ(screen::state.FadeStep, c.step_after) << int{c.level} << "/" << int{c.step};
  }
}

// Going down from 64 one level a tick visits 63, 62 and so on down to 2, which is 64 − 2 = 62
// ticks. The loop ends when FadeStep becomes 0, so on its last pass the expected level is 2.
TEST(FadeTick, SlowFadeOutPassesEveryLevelIn62Ticks) {
  screen::state.FadeLevel = 64;
  screen::state.FadeStep = -1;
  int ticks = 0;
  for (uint8_t expected = 63; screen::state.FadeStep != 0; --expected) {
    screen::FadeTick();
    ++ticks;
    EXPECT_EQ(screen::state.FadeLevel, expected);
  }
  EXPECT_EQ(ticks, 62);
  EXPECT_EQ(screen::state.FadeLevel, 2);
}

// Each fade is timed in machine ticks, counted from a vertical retrace so every case starts at the
// same point. One extra tick of slack is allowed. Stepping by 2 from 2 to 64 takes (64 − 2) / 2 =
// 31 ticks.
TEST(Fades, TakeTheirTicks) {
  const struct {
    const char* name;
    void (*fade)();
    uint8_t from, to;
    int ticks;  // 50 a second
  } cases[] = {
      {"FadeInAndWait", [] { screen::FadeInAndWait(); }, 2, 64, 31},    // +2 a tick
      {"FadeOutAndWait", [] { screen::FadeOutAndWait(); }, 64, 2, 31},  // -2 a tick
      {"FadeInPalette", screen::FadeInPalette, 2, 64, 45},              // a level a frame
  };
  for (const auto& c : cases) {
    // A new simulated PC and a fresh startup for each case, so TickCount and the palette don't
    // carry over from the case before.
    test::SimPc pc;
    machine::SystemStartup();
    screen::state.FadeLevel = c.from;
    screen::WaitVerticalRetrace();
    const uint16_t from = machine::state.TickCount;
    c.fade();
    const int ticks = machine::state.TickCount - from;
    EXPECT_GE(ticks, c.ticks) << c.name;
    EXPECT_LE(ticks, c.ticks + 1) << c.name;
    // A fade-in must end with the unscaled palette shown: colour 63's red reaches the DAC as 63. A
    // fade-out must instead leave the level at 2.
    if (c.to == 64) {
      EXPECT_EQ(pc::Video().dac[3 * 63], 63) << c.name;  // the full palette shown last
    } else {
      EXPECT_EQ(screen::state.FadeLevel, 2) << c.name;
    }
  }
}

// Every one of the 768 DAC bytes (256 colours × 3) must equal (CurrentPalette × level) >> 6, while
// CurrentPalette itself stays unscaled. For a value of 63: level 64 gives 63, level 32 gives 2016
// >> 6 = 31, and level 2 gives 126 >> 6 = 1.
TEST(ShowPaletteAt, ScalesWhatTheDacShowsAndKeepsCurrentPalette) {
  test::SimPc pc;
  screen::state.CurrentPalette = screen::TextPalette;
  screen::state.CurrentPalette[3 * 63] = 63;
  for (const int level : {64, 32, 2}) {
    screen::ShowPaletteAt(static_cast<uint8_t>(level));
    for (size_t i = 0; i < 768; ++i) {
      ASSERT_EQ(pc::Video().dac[i], (screen::state.CurrentPalette[i] * level) >> 6) << i;
    }
  }
  EXPECT_EQ(pc::Video().dac[3 * 63], 1);  // level 2: nearly but not entirely black
  EXPECT_EQ(screen::state.CurrentPalette[3 * 63], 63);
}

// Both calls start right after a retrace, and the elapsed time, divided by the frame length, comes
// to exactly 2. So each call costs one frame.
TEST(ShowPaletteAt, CostsOneFrame) {
  test::SimPc pc;
  screen::WaitVerticalRetrace();
  const int64_t from = pc::NowNs();
  screen::ShowPaletteAt(64);
  screen::ShowPaletteAt(64);
  EXPECT_EQ((pc::NowNs() - from) / pc::kFrameNs, 2);
}

TEST(TextPalette, HoldsTheSixtyFourColourSet) {
  const auto rgb = [](int n) {
    return std::array<int, 3>{screen::TextPalette[n * 3], screen::TextPalette[n * 3 + 1],
                              screen::TextPalette[n * 3 + 2]};
  };
  EXPECT_EQ(rgb(0), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(rgb(20), (std::array<int, 3>{42, 21, 0}));  // brown
  EXPECT_EQ(rgb(63), (std::array<int, 3>{63, 63, 63}));
  EXPECT_EQ(rgb(57), (std::array<int, 3>{21, 21, 63}));
  // Entry 64 is the first past the 64-colour set and holds zeros.
  EXPECT_EQ(rgb(64), (std::array<int, 3>{0, 0, 0}));
}

// Glyphs 0 to 254 (255 × 16 bytes, 16 per glyph) come from ProgramFont, and glyph 255 keeps the
// adapter's. LoadFont also hides the cursor and puts the CRTC start cell and row scan back to 0
// after SetScrollOrigin(1234, 7). A later SetTextMode brings back the whole adapter font.
TEST(LoadFont, LoadsGlyphsUpTo254HidesCursorAndResetsScroll) {
  test::SimPc pc;
  screen::SetTextMode();
  screen::CursorOn();
  screen::SetScrollOrigin(1234, 7);
  screen::LoadFont();
  EXPECT_FALSE(pc::CursorVisible());
  EXPECT_EQ(pc::CrtcStartCell(), 0);
  EXPECT_EQ(pc::CrtcRowScan(), 0);
  const auto& font = pc::Video().font;
  EXPECT_TRUE(std::equal(font.begin(), font.begin() + 255 * 16, screen::ProgramFont.begin()));
  EXPECT_TRUE(std::equal(font.begin() + 255 * 16, font.end(), pc::kAdapterFont.begin() + 255 * 16));
  EXPECT_NE(screen::ProgramFont, pc::kAdapterFont);  // the look visibly changes
  screen::SetTextMode();
  EXPECT_EQ(pc::Video().font, pc::kAdapterFont);
}

TEST(IsVga, FollowsTheDisplayCombination) {
  const struct {
    uint8_t al, bl;
    bool vga;
  } cases[] = {
      {0x1A, 0x08, true},  {0x1A, 0x07, true},   // VGA colour, VGA monochrome
      {0x1A, 0x04, false}, {0x1A, 0x05, false},  // EGA colour, EGA monochrome
      {0x1A, 0x0B, false}, {0x1A, 0x0C, false},  // MCGA monochrome, MCGA colour
      {0x1A, 0x02, false}, {0x1A, 0x01, false},  // CGA, MDA
      {0x1A, 0x00, false}, {0x1A, 0xFF, false},  // no display, unknown
      {0x00, 0x08, false}, {0x12, 0x08, false},  // the function is unknown to this BIOS
  };
  // Only AL 0x1A together with BL 0x07 or 0x08 counts as VGA. Any other AL fails, even with BL
  // 0x08.
  for (const auto& c : cases) {
    pc::Config config;
    config.display_al = c.al;
    config.display_bl = c.bl;
    test::SimPc pc(config);
    EXPECT_EQ(screen::IsVga(), c.vga) << std::hex << int{c.al} << " " << int{c.bl};
  }
}

TEST(PutText, WritesCellsAndLeavesTheCursorAfterTheText) {
  test::SimPc pc;
  screen::SetTextMode();
  screen::PutText(79, 30, 0x0C, "abc");
  // PutText takes a 1-based column and row, so (79, 30) is byte (29 × 80 + 78) × 2, and each cell
  // holds a character and then its attribute. Cell[4] is the first cell of the next row, so "abc"
  // runs past column 80. The cursor is held 0-based and sits just after 'c', at row 30, column 1.
  const uint8_t* cell = screen::VideoMemory() + (29 * 80 + 78) * 2;
  EXPECT_EQ(cell[0], 'a');
  EXPECT_EQ(cell[1], 0x0C);
  EXPECT_EQ(cell[4], 'c');
  EXPECT_EQ(pc::Video().cursor_row, 30);
  EXPECT_EQ(pc::Video().cursor_col, 1);
}

}  // namespace
