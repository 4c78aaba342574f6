// Keys that belong to the window, not to the emulated PC: the machine sees
// neither their presses nor their releases. Apart from full screen they go
// with Ctrl+Alt, as none of the magazine's own keys does; the machine sees
// only Ctrl and Alt go down and up.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>

namespace host::sdl {

enum class HostKey : uint8_t { None, FullScreen, Screenshot, Mute, Quit };

// `key` and `sym`: the physical key and what the layout makes of it (a
// letter goes by the layout, by its place when the layout has no Latin
// letters); `mod`: the modifiers held with it.
HostKey HostKeyFor(SDL_Scancode key, SDL_Keycode sym, uint16_t mod);

// The lines of --help that list them.
extern const char kHostKeysHelp[];

}  // namespace host::sdl
