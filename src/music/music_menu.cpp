// The music menu: its screen, keys, clicks and item actions. Every change
// reaches the player at once; the title field follows the tune that plays.
#include "music/music_menu.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "music/engine.h"
#include "music/music.h"
#include "music/tune_table.h"
#include "pc/runtime.h"
#include "pc/scan_codes.h"
#include "screen/mouse.h"
#include "screen/screen.h"

namespace music {
namespace {

// 34-64 in steps of 2 gives the 16 levels drawn by the 16-cell volume bar.
constexpr uint8_t kEnter = 13, kEsc = 27;
constexpr uint8_t kHighlight = 0x3F;
constexpr uint16_t kLowestVolume = 34, kFullVolume = 64;

enum class Action { Left, Right, Enter };
// Item n sits on row MusicMenuTop + n - 1, numbered 1 to kMusicItems.
enum Item : uint8_t { kVolume = 1, kTrack = 2, kRotate = 3, kBack = 4 };

using screen::TextScreen;

// Drawing MusicScreen from its layout.
struct ScreenPen {
  TextScreen page{};
  constexpr void Put(int column, int row, uint8_t attribute, uint8_t c) {
    // Each cell is a character byte followed by its attribute byte.
    const auto at = static_cast<size_t>(TextScreen::CellOffset(column, row));
    page.cells[at] = c;
    page.cells[at + 1] = attribute;
  }
  constexpr void Repeat(int column, int last, int row, uint8_t attribute, uint8_t c) {
    for (int x = column; x <= last; ++x) Put(x, row, attribute, c);
  }
  constexpr void Text(int column, int row, uint8_t attribute, std::string_view text) {
    for (char c : text) Put(column++, row, attribute, static_cast<uint8_t>(c));
  }
  constexpr void Rule(int row, uint8_t left, uint8_t fill, uint8_t right) {
    Put(24, row, 0x08, left);
    Repeat(25, 57, row, 0x08, fill);
    Put(58, row, 0x08, right);
  }
};

// Every step is constexpr, so MusicScreen is complete at compile time and only copied at run time.
constexpr TextScreen DrawMusicScreen() {
  ScreenPen pen;
  // Characters start as 0 with attribute 0x07 everywhere before the frame is drawn.
  for (int i = 0; i < TextScreen::kCells; ++i) pen.page.cells[static_cast<size_t>(2 * i + 1)] = 0x07;
  pen.Put(24, 6, 0x08, 0xD5);
  pen.Repeat(25, 34, 6, 0x08, 0xCD);
  pen.Text(35, 6, 0x08, "[ ");
  pen.Text(37, 6, 0x3F, " OPTIONS ");
  pen.Text(46, 6, 0x0F, " ");
  pen.Text(47, 6, 0x08, "]");
  pen.Repeat(48, 57, 6, 0x08, 0xCD);
  pen.Put(58, 6, 0x08, 0xB8);
  pen.Rule(7, 0xD6, 0xC4, 0xB7);
  for (int row = 8; row <= 18; ++row) {
    pen.Put(24, row, 0x08, 0xBA);
    pen.Put(58, row, 0x08, 0xBA);
  }
  pen.Text(27, 9, 0x07, "Use left and right arrow keys");
  for (int item = 1; item <= kMusicItems; ++item) {
    const int row = MusicMenuTop + item - 1;
    pen.Put(27, row, 0x08, 0xF0);
    pen.Put(28, row, 0x03, static_cast<uint8_t>('0' + item));
    pen.Put(29, row, 0x08, 0xF0);
  }
  pen.Text(32, 11, 0x07, "Volume");
  pen.Text(39, 11, 0x07, "[");
  pen.Repeat(kVolumeBarColumn, kVolumeBarColumn + 15, 11, 0x08, kBarEmpty);
  pen.Text(56, 11, 0x07, "]");
  pen.Text(32, 12, 0x07, "Music track");
  pen.Text(32, 13, 0x07, "Rotate music");
  pen.Text(45, 13, 0x07, "[off/on]");
  pen.Text(32, 14, 0x07, "Back to Main Menu");
  pen.Text(36, 16, 0x07, "Now playing");
  pen.Text(26, kTitleRow, 0x07, "[");
  pen.Repeat(kTitleColumn, kTitleColumn + kTitleCells - 1, kTitleRow, 0x08, kBarEmpty);
  pen.Text(56, kTitleRow, 0x07, "]");
  pen.Rule(19, 0xD3, 0xC4, 0xBD);
  pen.Rule(20, 0xD3, 0xC4, 0xBD);
  return pen.page;
}

// Points into live video memory, not into MusicScreen.
uint8_t* Cell(int column, int row) { return screen::VideoMemory() + TextScreen::CellOffset(column, row); }

void PutCells(int column, int row, uint8_t attribute, std::string_view text) {
  uint8_t* cell = Cell(column, row);
  for (char c : text) {
    *cell++ = static_cast<uint8_t>(c);
    *cell++ = attribute;
  }
}

void TurnMusicOff() {
  state.MusicVolume = 0;
  // MusicVolume is set to 0 but the master volume is kept, so the next VolumeUp only clears
  // MusicOff.
  state.MusicOff = true;  // before the chip is silenced: the tick keeps off it
  SilenceChip();
}

void VolumeUp() {
  // From off, volume comes back at 34 and the master volume is left as it was.
  if (state.MusicVolume == 0) {
    state.MusicVolume = kLowestVolume;
    state.MusicOff = false;
  } else if (state.MusicVolume < kFullVolume) {
    state.MusicVolume += 2;
    SetMasterVolume(static_cast<uint8_t>(state.MusicVolume));
  }
}

void VolumeDown() {
  // At 34, one step down turns the music off rather than going to 32.
  if (state.MusicVolume > kLowestVolume) {
    state.MusicVolume -= 2;
    SetMasterVolume(static_cast<uint8_t>(state.MusicVolume));
  } else {
    TurnMusicOff();
  }
}

void StepTune(int by) {
  // Adding kTuneCount - 1 is a step back: from tune 0, Left gives kTuneCount - 1.
  state.CurrentTune = static_cast<uint8_t>((state.CurrentTune + by) % kTuneCount);
  PlayTune(state.CurrentTune);
}

void DoItemAction(uint8_t item, Action action) {
  switch (item) {
    case kVolume:
      if (action == Action::Left) {
        VolumeDown();
      } else if (action == Action::Enter && state.MusicVolume == kFullVolume) {
        TurnMusicOff();
      } else {
        VolumeUp();
      }
      break;
    case kTrack: StepTune(action == Action::Left ? kTuneCount - 1 : 1); break;
    case kRotate:
      // Left, Right and Enter all toggle rotation.
      state.RotateMusic = !state.RotateMusic;
      DrawRotateSwitch();
      break;
    case kBack:
      // Setting Esc ends MusicMenu's loop after this pass.
      if (action == Action::Enter) music_menu.KeyChar = kEsc;
      break;
    default: break;
  }
}

void HandleKey() {
  MusicMenuState& m = music_menu;
  // A digit only moves the highlight; KeyChar stays a digit, so no item action runs.
  if (m.KeyChar >= '1' && m.KeyChar <= '0' + kMusicItems) {
    m.RequestedItem = static_cast<uint8_t>(m.KeyChar - '0');
    return;
  }
  if (m.KeyChar != 0) return;  // Enter acts after the highlight moved; Esc leaves
  switch (m.KeyScan) {
    case pc::kScanUp:
      // Up wraps from 1 to (1 + 4 - 2) % 4 + 1 = 4 when there are four items; Down wraps from 4 to
      // 1.
      m.RequestedItem = static_cast<uint8_t>((m.RequestedItem + kMusicItems - 2) % kMusicItems + 1);
      break;
    case pc::kScanDown: m.RequestedItem = static_cast<uint8_t>(m.RequestedItem % kMusicItems + 1); break;
    case pc::kScanPgUp: m.RequestedItem = 1; break;
    case pc::kScanPgDn: m.RequestedItem = kMusicItems; break;
    // The arrows act on the item highlighted before this input.
    case pc::kScanLeft: DoItemAction(m.SelectedItem, Action::Left); break;
    case pc::kScanRight: DoItemAction(m.SelectedItem, Action::Right); break;
    default: break;
  }
}

// Shows the title of the tune that plays and the fade-in until a key or a
// button; the title is brought up to date at least once per input.
void WaitForInput() {
  MusicMenuState& m = music_menu;
  do {
    // The title is rebuilt every pass, so a tune changed by rotation shows without any key.
    m.TitleCells = ComposeTitle(TuneTable[state.CurrentTune].TuneTitle);
    for (int k = 0; k < kTitleCells; ++k) {
      // Only changed cells are written, the character low and the attribute high.
      if (m.TitleCells[static_cast<size_t>(k)] == m.ShownTitleCells[static_cast<size_t>(k)]) continue;
      uint8_t* cell = Cell(kTitleColumn + k, kTitleRow);
      cell[0] = static_cast<uint8_t>(m.TitleCells[static_cast<size_t>(k)] & 0xFF);
      cell[1] = static_cast<uint8_t>(m.TitleCells[static_cast<size_t>(k)] >> 8);
      m.ShownTitleCells[static_cast<size_t>(k)] = m.TitleCells[static_cast<size_t>(k)];
    }
    screen::ShowPointerIfMoved();
    // ShownLevel follows the timer's fade upward and stops being updated once it reaches 64.
    if (m.ShownLevel < 64) {
      m.ShownLevel = screen::state.FadeLevel;
      screen::ShowPaletteAt(m.ShownLevel);
    }
  } while (!screen::MenuInputWaiting());
}

// A key waiting comes first; the buttons then wait for the next pass. A
// button let go again before it was seen leaves no input, not the last key
// once more.
void TakeInput() {
  MusicMenuState& m = music_menu;
  m.KeyChar = 0;
  m.KeyScan = 0;
  if (pc::KeyWaiting()) {
    m.KeyChar = pc::GetKey();
    // An extended key comes as 0 followed by its scan code.
    m.KeyScan = m.KeyChar == 0 ? pc::GetKey() : 0;
    return;
  }
  screen::TakeMenuClicks(MusicMenuHitTest, m.KeyChar, m.KeyScan);
}

}  // namespace

constinit const TextScreen MusicScreen = DrawMusicScreen();

void SetCellAttributes(int column, int row, int n, uint8_t attribute) {
  uint8_t* cell = Cell(column, row);
  for (int i = 0; i < n; ++i) cell[2 * i + 1] = attribute;
}

void DrawVolumeBar() {
  for (int i = 1; i <= 16; ++i) {
    // Each cell covers two volume steps: at 37 cells 1 and 2 are full, cell 3 half, the rest
    // empty; at 0 all are empty and at 64 all full.
    const int e = std::clamp(static_cast<int>(state.MusicVolume) - 32 - 2 * (i - 1), 0, 2);
    Cell(kVolumeBarColumn + i - 1, kVolumeBarRow)[0] = e == 0 ? kBarEmpty : e == 1 ? kBarHalf : kBarFull;
  }
}

void DrawRotateSwitch() {
  if (state.RotateMusic) {
    PutCells(kRotateSwitchColumn, kRotateSwitchRow, 0x07, "off/");
    PutCells(kRotateSwitchColumn + 4, kRotateSwitchRow, 0x0F, "ON");
  } else {
    PutCells(kRotateSwitchColumn, kRotateSwitchRow, 0x0F, "OFF");
    PutCells(kRotateSwitchColumn + 3, kRotateSwitchRow, 0x07, "/on");
  }
}

TitleField ComposeTitle(const uint8_t* title) {
  TitleField cells;
  cells.fill(static_cast<uint16_t>(0x0800 | kBarEmpty));
  // The first byte is the title's length; longer titles are cut to the field, and an odd remainder
  // leaves one more fill cell on the right.
  const int length = std::min<int>(title[0], kTitleCells);
  const int first = (kTitleCells - length) / 2;
  for (int k = 0; k < length; ++k)
    cells[static_cast<size_t>(first + k)] = static_cast<uint16_t>(0x0700 | title[1 + k]);
  return cells;
}

void MusicMenuHitTest() {
  MusicMenuState& m = music_menu;
  m.KeyChar = 0;
  m.KeyScan = 0;
  // Mouse pixels in 8 x 8 cells give 1-based text columns and rows: x = 255 is column 32.
  const int column = screen::mouse.LeftPressX / 8 + 1;
  const int row = screen::mouse.LeftPressY / 8 + 1;
  if (column >= MusicMenuLeft && column < MusicMenuLeft + 31 && row >= MusicMenuTop &&
      row < MusicMenuTop + kMusicItems) {
    m.RequestedItem = static_cast<uint8_t>(row - MusicMenuTop + 1);
    // A click acts as Enter on the clicked row, so HandleKey moves the highlight and the item then
    // acts.
    m.KeyChar = kEnter;
  }
}

void MusicMenu() {
  MusicMenuState& m = music_menu;
  m.SelectedItem = m.RequestedItem = 1;
  screen::MouseClear();
  screen::BlackPalette();
  // The whole prebuilt screen is copied while the palette is still black.
  std::memcpy(screen::VideoMemory(), MusicScreen.cells.data(), TextScreen::kBytes);
  screen::state.CurrentPalette = screen::TextPalette;
  screen::state.FadeStep = 2;
  // Title cells always carry a non-zero attribute, so zeroed shown cells make the first pass draw
  // every title cell.
  m.ShownTitleCells = {};
  // Starting below 64 with FadeStep 2 lets WaitForInput follow the fade-in.
  m.ShownLevel = 2;

  do {
    DrawVolumeBar();
    DrawRotateSwitch();
    SetCellAttributes(MusicMenuLeft, MusicMenuTop + m.SelectedItem - 1, MusicHighlightWidth, kHighlight);
    WaitForInput();
    // The pointer is hidden before any cells change beneath it.
    screen::MouseHide();
    TakeInput();
    HandleKey();
    if (m.RequestedItem != m.SelectedItem) {
      // The old highlight row is restored from MusicScreen before the new one is highlighted on
      // the next pass.
      const int offset = TextScreen::CellOffset(MusicMenuLeft, MusicMenuTop + m.SelectedItem - 1);
      std::memcpy(screen::VideoMemory() + offset, MusicScreen.cells.data() + offset,
                  MusicHighlightWidth * TextScreen::kCellBytes);
      m.SelectedItem = m.RequestedItem;
    }
    if (m.KeyChar == kEnter) DoItemAction(m.SelectedItem, Action::Enter);
  } while (m.KeyChar != kEsc);
  screen::FadeOutAndWait();
}

}  // namespace music
