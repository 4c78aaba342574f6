// The window's own keys.
#include "host/sdl/host_keys.h"

namespace host::sdl {

const char kHostKeysHelp[] =
    "Keys of the window (the magazine never sees them):\n"
    "  Alt+Enter, F11   full screen on and off\n"
    "  Ctrl+Alt+S       save the screen as a PNG in the pictures folder\n"
    "  Ctrl+Alt+M       sound off and on\n"
    "  Ctrl+Alt+Q       quit at once, as closing the window does\n";

HostKey HostKeyFor(SDL_Scancode key, SDL_Keycode sym, uint16_t mod) {
  // F11 toggles full screen with any modifiers or none. It is checked before the Ctrl+Alt test
  // below, so it needs neither.
  if (key == SDL_SCANCODE_F11) return HostKey::FullScreen;
  if ((mod & KMOD_ALT) && (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER))
    return HostKey::FullScreen;
  // Every other host key needs both Ctrl and Alt. KMOD_CTRL and KMOD_ALT each cover the left and
  // right keys, so either side counts.
  if (!(mod & KMOD_CTRL) || !(mod & KMOD_ALT)) return HostKey::None;
  char letter = 0;
  // The layout's letter is taken first, so the combination follows the letter printed on the key,
  // not its physical place.
  if (sym >= SDLK_a && sym <= SDLK_z) letter = static_cast<char>(sym);
  // A layout without Latin letters: the key's place on a US keyboard.
  else if ((sym == SDLK_UNKNOWN || sym > 0x7F) && key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z)
    letter = static_cast<char>('a' + (key - SDL_SCANCODE_A));
  // Keys that gave no letter (letter stays 0) are not host keys, and neither are letters other
  // than s, m and q.
  switch (letter) {
    case 's': return HostKey::Screenshot;
    case 'm': return HostKey::Mute;
    case 'q': return HostKey::Quit;
    default: return HostKey::None;
  }
}

}  // namespace host::sdl
