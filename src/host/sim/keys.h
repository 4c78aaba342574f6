// Key names and characters of the sim's scripts as set-1 scan codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::sim {

struct KeyStroke {
  std::vector<uint8_t> make;  // with any E0 prefix
  std::vector<uint8_t> brk;   // empty for Pause, which has no break
  uint8_t ascii = 0;          // the character the BIOS stores
  bool shift = false;         // typed with Shift held
};

// A script key name: a letter, a digit, Enter Esc Space Backspace Tab Up Down
// Left Right Home End PgUp PgDn F1..F12 Pause Break (Ctrl+Break).
std::optional<KeyStroke> KeyByName(const std::string& name);
// A character typed on a US keyboard.
std::optional<KeyStroke> KeyForChar(char c);

}  // namespace host::sim
