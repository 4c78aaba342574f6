// Host keys as a PC keyboard sends them: set-1 scan codes by physical key,
// and the character the BIOS stores for a make code, from the host layout.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>

#include "host/key_codes.h"

namespace host::sdl {

using host::ScanCodes;
using host::UnicodeToCp437;

// `mod`: the held modifiers (Ctrl turns Pause into Break).
ScanCodes MakeCodes(SDL_Scancode key, uint16_t mod = 0);
ScanCodes BreakCodes(SDL_Scancode key);  // none for Pause and Break

// The BIOS character of a make code: `text` is the character the host layout
// typed with it (0 when none came), `sym` and `mod` the key symbol and the
// held modifiers. Keys without a character (cursor, function keys) give 0.
uint8_t BiosChar(SDL_Scancode key, SDL_Keycode sym, uint16_t mod, char32_t text);

// The first character of a UTF-8 string (0 for an empty one).
char32_t FirstCodePoint(const char* utf8);

}  // namespace host::sdl
