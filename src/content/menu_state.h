// The main menu's state: which menu is shown and which item is highlighted.
// The content store reads the open item through it.
#pragma once

#include <cstdint>

namespace content {

struct MenuState {
  uint16_t CurrentMenu = 0;  // index into MenuTable of the menu shown
  uint16_t CurrentItem = 1;  // item under the highlight bar
  uint16_t NextItem = 1;     // item chosen by the last key or click
  uint8_t MenuKey = 0;       // last character, upper-cased; 13/27 for clicks
  uint8_t MenuScan = 0;      // scan code of the last extended key, else 0
  uint8_t FreshScreen = 1;   // 0: the next drawing replaces the screen silently
  uint8_t ShownLevel = 0;    // fade level the menu loop showed last
};
inline MenuState menu;

}  // namespace content
