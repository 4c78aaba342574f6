// Full screen on an X server without a window manager: nobody acts on the
// full-screen request there, so the window is made to cover the display.
#pragma once

#include <SDL2/SDL.h>

namespace host::sdl {

// True when `window` is on X and no window manager runs.
bool OnBareX11(SDL_Window* window);

// Moves and sizes the X window over its whole display, as SDL already
// believes it is after a full-screen request; nothing when it already is.
void CoverDisplay(SDL_Window* window);

}  // namespace host::sdl
