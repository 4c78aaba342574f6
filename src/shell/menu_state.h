// The main menu's state: which menu is shown and which item is highlighted.
// The content store reads the open item through it.
#pragma once

#include <cstdint>

namespace shell {

struct MenuState {
  uint8_t CurrentMenu = 0;
  uint8_t CurrentItem = 1;
};
inline MenuState menu;

}  // namespace shell
