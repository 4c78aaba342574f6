// The page's keys as a PC keyboard sends them: a DOM key event's physical
// `code` to the set-1 key, and its `key` text to the character the BIOS
// stores.
#pragma once

#include <cstdint>
#include <string_view>

namespace host::web {

// The held modifiers of a key event.
struct Modifiers {
  bool shift = false, ctrl = false, alt = false;
};

// The key (host/key_codes.h) of a KeyboardEvent.code; 0 for none.
uint16_t KeyForCode(std::string_view code);

// The BIOS character of a make code. `text` is the character that the
// layout typed (KeyboardEvent.key when it is one character), else 0.
uint8_t BiosChar(uint16_t key, Modifiers mods, char32_t text);

}  // namespace host::web
