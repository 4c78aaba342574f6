// The music menu: its screen at entry, keys and clicks as one table of input
// and the music settings they leave, the title field, and the chip kept quiet
// while the music is off.
#include "music/music_menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_tables.h"
#include "music/engine.h"
#include "music/music.h"
#include "music/tune_table.h"
#include "screen/mouse.h"
#include "support/content_markers.h"
#include "support/shell_fixture.h"
#include "support/sim_tool.h"

namespace {

namespace fs = std::filesystem;
using test::kMs;

// Run adds this budget once per input to predict when its closing Esc arrives; 15 inputs, for
// example, give 100 + 15 × 40 + 2000 = 2700 ms from the start.
constexpr int64_t kInputNs = 40 * kMs;  // a key or a click, pressed and released
// This matches the "wait 2s" that Run puts between the last input and the Esc.
constexpr int64_t kSettleNs = 2000 * kMs;

// "Left*15 Enter click:30,12 rclick" as script lines; returns how many inputs.
int ScriptInput(const std::string& words, std::string& script) {
  // Each word becomes one script line, and a "*n" suffix repeats that line n times and counts as n
  // inputs.
  std::istringstream in(words);
  int count = 0;
  for (std::string w; in >> w;) {
    int times = 1;
    // For example, "Left*15" gives times 15 and leaves w as "Left".
    if (const size_t star = w.find('*'); star != std::string::npos) {
      times = std::stoi(w.substr(star + 1));
      w.resize(star);
    }
    std::string line = "key " + w;
    // The coordinates follow the six-character prefix, so the comma's index in w less six is its
    // index in the substring: "click:30,12" becomes "mouse click left 30 12". Any other word
    // becomes a key of that name.
    if (w.starts_with("click:")) line = "mouse click left " + w.substr(6).replace(w.find(',') - 6, 1, " ");
    if (w == "rclick") line = "mouse click right";
    for (int i = 0; i < times; ++i) script += line + "\n";
    count += times;
  }
  return count;
}

class MusicMenu : public test::ShellTest {
 protected:
  MusicMenu() { screen::MouseInit(); }

  // Runs the menu on this input, then Esc after a pause; true when the menu
  // was left before that Esc.
  bool Run(const std::string& words) {
    // This opening 100 ms is counted again in esc_ns below.
    std::string script = "wait 100ms\n";
    const int inputs = ScriptInput(words, script);
    script += "wait 2s\nkey Esc\n";
    pc_.Script(script);
    // This is the machine time at which the final Esc is expected. If the menu returns before it,
    // something in the input ended it; "Esc" alone, for example, gives 100 + 40 + 2000 ms.
    const int64_t esc_ns = pc::NowNs() + 100 * kMs + inputs * kInputNs + kSettleNs;
    music::MusicMenu();
    while (pc::KeyWaiting()) pc::GetKey();
    // The loop above drains unread keys, such as the closing Esc left over after an early exit, so
    // the next case does not start with them.
    return pc::NowNs() < esc_ns;
  }
};

// Each row gives the tune playing before the input, the input itself, and then the settings,
// selected item, lit item and exit expected afterwards.
struct Case {
  const char* input;
  uint8_t tune_before;
  uint16_t volume;
  uint8_t master;
  bool off;
  uint8_t tune;
  bool rotate;
  uint8_t selected;
  uint8_t lit;  // the item under the highlight; 0 when a click left at once
  bool leaves_by_itself;
};

// Each case starts with volume 64, music on, no rotation and master volume 64, with tune_before
// playing. Machine time runs on across cases, which is why Run measures from its own start.
TEST_F(MusicMenu, KeysAndClicksTable) {
  const Case cases[] = {
      {"Left*15", 4, 34, 34, false, 4, false, 1, 1, false},
      {"Left*16", 4, 0, 34, true, 4, false, 1, 1, false},
      {"Left*16 Right", 4, 34, 34, false, 4, false, 1, 1, false},
      {"Enter", 4, 0, 64, true, 4, false, 1, 1, false},
      {"Enter Right", 4, 34, 64, false, 4, false, 1, 1, false},
      {"Right", 4, 64, 64, false, 4, false, 1, 1, false},
      {"Left*15 Enter*15", 4, 64, 64, false, 4, false, 1, 1, false},
      {"Left*15 Enter*17", 4, 34, 64, false, 4, false, 1, 1, false},
      {"Down Left", 0, 64, 64, false, 10, false, 2, 2, false},
      {"Down Right", 10, 64, 64, false, 0, false, 2, 2, false},
      {"Down Enter", 4, 64, 64, false, 5, false, 2, 2, false},
      {"Left*16 Down Right", 4, 0, 34, true, 5, false, 2, 2, false},
      {"3 Enter", 4, 64, 64, false, 4, true, 3, 3, false},
      {"PgDn Up Left Right Left", 4, 64, 64, false, 4, true, 3, 3, false},
      {"2", 4, 64, 64, false, 4, false, 2, 2, false},
      {"Up", 4, 64, 64, false, 4, false, 4, 4, false},
      {"Down*4 PgDn PgUp", 4, 64, 64, false, 4, false, 1, 1, false},
      {"4 Left Right", 4, 64, 64, false, 4, false, 4, 4, false},
      {"4 Enter", 4, 64, 64, false, 4, false, 4, 4, true},
      {"Esc", 4, 64, 64, false, 4, false, 1, 1, true},
      {"click:26,12", 4, 64, 64, false, 5, false, 2, 2, false},
      {"click:56,12", 4, 64, 64, false, 5, false, 2, 2, false},
      {"click:57,12 click:30,15 click:25,11", 4, 64, 64, false, 4, false, 1, 1, false},
      {"click:30,11", 4, 0, 64, true, 4, false, 1, 1, false},
      {"click:40,13", 4, 64, 64, false, 4, true, 3, 3, false},
      {"click:30,14", 4, 64, 64, false, 4, false, 4, 0, true},
      {"rclick", 4, 64, 64, false, 4, false, 1, 1, true},
  };
  for (const Case& c : cases) {
    music::state.MusicVolume = 64;
    music::state.MusicOff = false;
    music::state.RotateMusic = false;
    music::SetMasterVolume(64);
    music::state.CurrentTune = c.tune_before;
    music::PlayTune(c.tune_before);
    const bool left = Run(c.input);
    EXPECT_EQ(music::state.MusicVolume, c.volume) << c.input;
    EXPECT_EQ(music::state.MasterVolume, c.master) << c.input;
    EXPECT_EQ(music::state.MusicOff, c.off) << c.input;
    EXPECT_EQ(music::state.CurrentTune, c.tune) << c.input;
    EXPECT_EQ(music::state.RotateMusic, c.rotate) << c.input;
    EXPECT_EQ(left, c.leaves_by_itself) << c.input;
    EXPECT_EQ(music::music_menu.SelectedItem, c.selected) << c.input;
    // The highlight stands on the selected item alone.
    for (int item = 1; item <= music::kMusicItems; ++item) {
      // Item k's row is MusicMenuTop + k − 2 counted from zero, at column offset 25. cells[1] and
      // cells[9] are the attribute bytes of the first and fifth cells of the item's five-cell
      // highlight.
      const uint8_t* cells = screen::VideoMemory() + ((music::MusicMenuTop + item - 2) * 80 + 25) * 2;
      const bool lit = cells[1] == 0x3F && cells[9] == 0x3F;
      EXPECT_EQ(lit, item == c.lit) << c.input << ": item " << item;
    }
    // Leaving the menu, whether by Esc or by itself, is expected to leave the screen at fade level
    // 2.
    EXPECT_EQ(screen::state.FadeLevel, 2) << c.input;
  }
}

TEST_F(MusicMenu, ScreenAtEntryIsMusicScreenWithTheSettingsDrawn) {
  // The process id keeps this directory apart from those of runs in other processes.
  const fs::path dir = fs::temp_directory_path() / ("zul-music-shot-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string error;
  auto commands = host::sim::ParseScript("wait 1s\nshot entry\nkey Esc\n", error);
  // The runner stores the "shot entry" capture, taken one second after the menu opens, as
  // entry.bin in that directory.
  pc_.backend.SetScript(std::make_unique<host::sim::ScriptRunner>(std::move(*commands), dir.string()));
  music::PlayTune(4);
  music::MusicMenu();
  std::ifstream in(dir / "entry.bin", std::ios::binary);
  const std::vector<uint8_t> shot{std::istreambuf_iterator<char>(in), {}};
  fs::remove_all(dir);
  // The visible cells, the row scan and the DAC.
  ASSERT_EQ(shot.size(), 4000u + 1 + 768);
  EXPECT_TRUE(std::equal(screen::TextPalette.begin(), screen::TextPalette.end(), shot.begin() + 4001))
      << "faded in a second after entry";

  const auto at = [](int column, int row) {
    return static_cast<size_t>(screen::TextScreen::CellOffset(column, row));
  };
  // The expected screen is the static music screen plus what the menu draws for the settings: a
  // full volume bar, the rotate field, the highlight on item 1 and tune 4's title.
  auto expect = music::MusicScreen.cells;
  // Volume 64 fills all sixteen bar cells, columns 40 to 55 of row 11.
  for (int i = 0; i < 16; ++i) expect[at(40 + i, 11)] = music::kBarFull;  // volume 64
  const char* rotate = "OFF/on";
  for (int i = 0; i < 6; ++i) {
    // "OFF" is drawn bright (0Fh) and "/on" normal (07h), because rotation is off at entry.
    expect[at(46 + i, 13)] = static_cast<uint8_t>(rotate[i]);
    expect[at(46 + i, 13) + 1] = i < 3 ? 0x0F : 0x07;
  }
  for (int i = 0; i < 5; ++i) expect[at(26 + i, 11) + 1] = 0x3F;  // item 1 highlighted
  // Each title cell holds the character in its low byte and the attribute in its high byte.
  const music::TitleField title = music::ComposeTitle(music::TuneTable[4].TuneTitle);
  for (int k = 0; k < music::kTitleCells; ++k) {
    expect[at(27 + k, 17)] = static_cast<uint8_t>(title[static_cast<size_t>(k)]);
    expect[at(27 + k, 17) + 1] = static_cast<uint8_t>(title[static_cast<size_t>(k)] >> 8);
  }
  // The message turns the byte offset back into a 1-based column, (offset / 2) mod 80 + 1, and
  // row, offset / 160 + 1.
  for (size_t i = 0; i < 4000; i += 2) {
    ASSERT_TRUE(shot[i] == expect[i] && shot[i + 1] == expect[i + 1])
        << "column " << (i / 2) % 80 + 1 << ", row " << i / 160 + 1 << ": " << int{shot[i]} << "/"
        << int{shot[i + 1]} << " instead of " << int{expect[i]} << "/" << int{expect[i + 1]};
  }

  // Landmarks of the layout: frame corners, the OPTIONS band, the item
  // numbers and the fields' brackets.
  const struct {
    int column, row;
    uint8_t c, attribute;
  } landmarks[] = {
      {24, 6, 0xD5, 0x08},  {58, 6, 0xB8, 0x08},  {35, 6, '[', 0x08},  {38, 6, 'O', 0x3F},
      {46, 6, ' ', 0x0F},   {47, 6, ']', 0x08},   {24, 7, 0xD6, 0x08}, {58, 18, 0xBA, 0x08},
      {27, 9, 'U', 0x07},   {55, 9, 's', 0x07},   {28, 12, '2', 0x03}, {29, 14, 0xF0, 0x08},
      {39, 11, '[', 0x07},  {56, 11, ']', 0x07},  {45, 13, '[', 0x07}, {52, 13, ']', 0x07},
      {32, 14, 'B', 0x07},  {36, 16, 'N', 0x07},  {26, 17, '[', 0x07}, {56, 17, ']', 0x07},
      {24, 19, 0xD3, 0x08}, {58, 20, 0xBD, 0x08},
  };
  // at() turns a 1-based column and row into the byte offset of the character, and the attribute
  // byte follows it.
  for (const auto& l : landmarks) {
    EXPECT_EQ(shot[at(l.column, l.row)], l.c) << l.column << "," << l.row;
    EXPECT_EQ(shot[at(l.column, l.row) + 1], l.attribute) << l.column << "," << l.row;
  }
}

// The field holds 29 cells and text starts at cell (29 − length) / 2, so 23 characters start at
// cell 3 and a single one at cell 14. Text cells carry attribute 07h, and every other cell holds
// FAh in attribute 08h.
TEST(MusicMenuTitle, CentredInTheFieldOfTwentyNineCells) {
  const struct {
    int length;
    int first;  // cell of the first character
  } cases[] = {{28, 0}, {23, 3}, {29, 0}, {1, 14}, {0, 29}};
  for (const auto& c : cases) {
    // The title is length-prefixed: byte 0 holds the count, the characters follow it, and the
    // remaining bytes stay zero.
    uint8_t title[30] = {static_cast<uint8_t>(c.length)};
    for (int k = 1; k <= c.length; ++k) title[k] = static_cast<uint8_t>('a' + k % 26);
    const music::TitleField cells = music::ComposeTitle(title);
    for (int k = 0; k < music::kTitleCells; ++k) {
      // With length 0 no cell is text, so that case's first value of 29 never matters.
      const bool text = k >= c.first && k < c.first + c.length;
      const uint16_t expect =
          text ? static_cast<uint16_t>(0x0700 | title[k - c.first + 1]) : static_cast<uint16_t>(0x08FA);
      EXPECT_EQ(cells[static_cast<size_t>(k)], expect) << "length " << c.length << ", cell " << k;
    }
  }
}

TEST_F(MusicMenu, TuneChosenWhileOffStandsStillUntilTheMusicIsOn) {
  // Enter on item 1 turns the music off, Down moves to item 2, and Right picks the next tune, 5.
  pc_.Script("wait 100ms\nkey Enter\nkey Down\nkey Right\nwait 1s\nkey Esc\n");
  music::PlayTune(4);
  music::MusicMenu();
  ASSERT_TRUE(music::state.MusicOff);
  EXPECT_EQ(music::state.Body.data(), music::TuneBody(5).data());
  EXPECT_EQ(music::state.OrderPosition, 0);
  EXPECT_EQ(music::state.CurrentLine, 0);
  EXPECT_EQ(music::state.SpeedCounter, 0);
}

// zulander-sim's OPL log: after the chip is silenced, no register write
// until the music is turned on again, three seconds later.
TEST(SimRun, TheChipIsQuietWhileTheMusicIsOff) {
  const auto region = test::ReadRegion();
  const content::MenuRecord& top = content::MenuTable[0];
  int music_item = 0;
  // Items are numbered from 1 through the left column and then the right; if several are of music
  // kind, the last one wins.
  for (int k = 1; k <= top.LeftCount + top.RightCount; ++k) {
    if (top.ItemKind[k - 1] == content::kKindMusic) music_item = k;
  }
  // The script selects the item by letter, A for item 10, so the item must be 10 or later.
  ASSERT_GE(music_item, 10);
  const std::string top_text = test::MenuMarker(region, 0);
  const fs::path dir = fs::temp_directory_path() / ("zul-music-off-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Space passes the opening, and the letter plus Enter open the music menu. There, the first
  // Enter turns the music off and the second, three seconds later, turns it back on; two Esc
  // presses and a final Enter then end the program.
  std::ofstream(dir / "off.zsim") << "wait 3s\nkey Space\nuntil \"" << top_text << "\" 20s\n"
                                  << "key " << static_cast<char>('A' + music_item - 10) << "\nkey Enter\n"
                                  << "until \"Now playing\" 10s\nwait 2s\n"
                                  << "key Enter\nwait 3s\nkey Enter\nwait 2s\n"
                                  << "key Esc\nuntil \"" << top_text << "\" 10s\nkey Esc\nwait 3s\n"
                                  << "key Enter\nwait 2s\n";  // past the closing picture
  // The run is capped at 60 seconds and logs every chip write.
  const test::SimToolRun run =
      test::RunSimTool("--max-time 60 --exe " + test::kRegion + " --opl-log " + (dir / "opl.log").string() +
                           " --script " + (dir / "off.zsim").string(),
                       dir / "out");
  std::ifstream log(dir / "opl.log");
  std::vector<std::pair<uint64_t, int>> writes;  // tick, register
  // Each log line reads "tick,register", both in hexadecimal.
  for (std::string line; std::getline(log, line);) {
    writes.emplace_back(std::stoull(line.substr(0, line.find(',')), nullptr, 16),
                        std::stoi(line.substr(line.find(',') + 1), nullptr, 16));
  }
  fs::remove_all(dir);
  ASSERT_EQ(run.exit_code, 0) << run.output;

  // The silencing passes end with register F5h, and the menu's is followed
  // by the longest quiet of the run (the tunes write F5h too, but go on).
  size_t off = writes.size();
  uint64_t silent_ticks = 0;
  // The longest gap after a write to F5h marks the menu's silencing. If no F5h write has a later
  // write, off stays at writes.size(), and the assertion below catches that.
  for (size_t i = 0; i + 1 < writes.size(); ++i) {
    const uint64_t quiet = writes[i + 1].first - writes[i].first;
    if (writes[i].second == 0xF5 && quiet > silent_ticks) {
      silent_ticks = quiet;
      off = i;
    }
  }
  ASSERT_LT(off + 1, writes.size());
  // At 50 ticks a second, the three seconds between the Enter keys give 150 ticks; the window of
  // 145 to 160 leaves room for input timing and the wait for the next row.
  EXPECT_GE(silent_ticks, 145u) << "writes again at tick " << writes[off + 1].first;
  // Three seconds between the keys, and up to a row of the tune (8 ticks)
  // before it writes again.
  EXPECT_LE(silent_ticks, 160u);
  // Before it, the tune wrote to the chip every few ticks.
  for (size_t i = off; i > 0 && writes[i].first > writes[off].first - 100; --i) {
    // Gaps under 20 ticks before this point show the tune was still writing, so the quiet comes
    // from the silencing rather than from a tune that had already stopped.
    EXPECT_LT(writes[i].first - writes[i - 1].first, 20u);
  }
}

}  // namespace
