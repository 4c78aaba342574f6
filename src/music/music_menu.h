// The music menu: a full-screen dialog for the volume, the tune and the
// rotation of tunes, while the music plays on.
#pragma once

#include <array>
#include <cstdint>

#include "screen/text_screen.h"

namespace music {

// 1-based rows and columns of the text screen.
constexpr int MusicMenuTop = 11;  // row of item 1; items 1-4 are rows 11-14
constexpr int MusicMenuLeft = 26;
constexpr int MusicHighlightWidth = 5;
constexpr int kMusicItems = 4;
constexpr int kVolumeBarRow = MusicMenuTop;
constexpr int kVolumeBarColumn = 40;  // 16 cells
constexpr int kRotateSwitchRow = 13;
constexpr int kRotateSwitchColumn = 46;  // 6 cells
constexpr int kTitleRow = 17;
constexpr int kTitleColumn = 27;  // 29 cells
constexpr int kTitleCells = 29;

// Volume bar characters.
constexpr uint8_t kBarEmpty = 0xFA, kBarHalf = 0xDD, kBarFull = 0xDB;

extern const screen::TextScreen MusicScreen;

// A title field cell: character in the low byte, attribute in the high.
using TitleField = std::array<uint16_t, kTitleCells>;

struct MusicMenuState {
  uint8_t SelectedItem = 1;
  uint8_t RequestedItem = 1;
  uint8_t KeyChar = 0;
  uint8_t KeyScan = 0;
  TitleField TitleCells{};
  TitleField ShownTitleCells{};  // what the title field shows now
  uint8_t ShownLevel = 2;        // the palette level the menu showed last
};
inline MusicMenuState music_menu;

void MusicMenu();

void SetCellAttributes(int column, int row, int n, uint8_t attribute);
void DrawVolumeBar();
void DrawRotateSwitch();
// A tune's title (a length byte, then its characters) centred in FAh cells.
TitleField ComposeTitle(const uint8_t* title);
// A left press on an item selects it and asks for its Enter action.
void MusicMenuHitTest();

}  // namespace music
