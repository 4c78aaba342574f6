// Set-1 scan codes of the 102-key PC keyboard, indexed by SDL's physical keys.
#include "host/sdl/keymap.h"

#include <array>

#include "charset/cp437.h"

namespace host::sdl {
namespace {

// Built at compile time. Entries never set stay 0, the same value Key returns for a scancode
// outside the table.
constexpr std::array<uint16_t, SDL_NUM_SCANCODES> BuildTable() {
  std::array<uint16_t, SDL_NUM_SCANCODES> t{};
  const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                               0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  // The letters array is in alphabetical order because SDL numbers SDL_SCANCODE_A to
  // SDL_SCANCODE_Z consecutively.
  for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = letters[i];
  // Digits 1 to 9 get a run of codes; for example SDL_SCANCODE_5 (i = 4) gets 0x06. The 0 key
  // follows 9 and takes the next code in the run, 0x0B.
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = static_cast<uint16_t>(0x02 + i);
  t[SDL_SCANCODE_0] = 0x0B;
  t[SDL_SCANCODE_RETURN] = 0x1C;
  t[SDL_SCANCODE_ESCAPE] = 0x01;
  t[SDL_SCANCODE_BACKSPACE] = 0x0E;
  t[SDL_SCANCODE_TAB] = 0x0F;
  t[SDL_SCANCODE_SPACE] = 0x39;
  t[SDL_SCANCODE_MINUS] = 0x0C;
  t[SDL_SCANCODE_EQUALS] = 0x0D;
  t[SDL_SCANCODE_LEFTBRACKET] = 0x1A;
  t[SDL_SCANCODE_RIGHTBRACKET] = 0x1B;
  t[SDL_SCANCODE_BACKSLASH] = 0x2B;
  // The non-US hash key shares backslash's code, so both physical keys send the same.
  t[SDL_SCANCODE_NONUSHASH] = 0x2B;
  t[SDL_SCANCODE_SEMICOLON] = 0x27;
  t[SDL_SCANCODE_APOSTROPHE] = 0x28;
  t[SDL_SCANCODE_GRAVE] = 0x29;
  t[SDL_SCANCODE_COMMA] = 0x33;
  t[SDL_SCANCODE_PERIOD] = 0x34;
  t[SDL_SCANCODE_SLASH] = 0x35;
  t[SDL_SCANCODE_CAPSLOCK] = 0x3A;
  // F1 to F10 form a run from 0x3B. F11 and F12 do not continue that run, so they are set apart.
  for (int i = 0; i < 10; ++i) t[SDL_SCANCODE_F1 + i] = static_cast<uint16_t>(0x3B + i);
  t[SDL_SCANCODE_F11] = 0x57;
  t[SDL_SCANCODE_F12] = 0x58;
  t[SDL_SCANCODE_SCROLLLOCK] = 0x46;
  // The navigation keys carry kExtended over their low byte. This keeps them apart from keypad
  // keys with the same byte: HOME is kExtended | 0x47, while KP_7 below is a plain 0x47.
  t[SDL_SCANCODE_INSERT] = kExtended | 0x52;
  t[SDL_SCANCODE_HOME] = kExtended | 0x47;
  t[SDL_SCANCODE_PAGEUP] = kExtended | 0x49;
  t[SDL_SCANCODE_DELETE] = kExtended | 0x53;
  t[SDL_SCANCODE_END] = kExtended | 0x4F;
  t[SDL_SCANCODE_PAGEDOWN] = kExtended | 0x51;
  t[SDL_SCANCODE_RIGHT] = kExtended | 0x4D;
  t[SDL_SCANCODE_LEFT] = kExtended | 0x4B;
  t[SDL_SCANCODE_DOWN] = kExtended | 0x50;
  t[SDL_SCANCODE_UP] = kExtended | 0x48;
  t[SDL_SCANCODE_NUMLOCKCLEAR] = 0x45;
  t[SDL_SCANCODE_KP_DIVIDE] = kExtended | 0x35;
  t[SDL_SCANCODE_KP_MULTIPLY] = 0x37;
  t[SDL_SCANCODE_KP_MINUS] = 0x4A;
  t[SDL_SCANCODE_KP_PLUS] = 0x4E;
  t[SDL_SCANCODE_KP_ENTER] = kExtended | 0x1C;
  // The array is indexed KP_1 to KP_9 and then KP_0, matching SDL's order where KP_0 comes after
  // KP_9. That is why the loop runs 9 times and index 9 is assigned on its own.
  const uint8_t keypad[10] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52};
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_KP_1 + i] = keypad[i];
  t[SDL_SCANCODE_KP_0] = keypad[9];
  t[SDL_SCANCODE_KP_PERIOD] = 0x53;
  t[SDL_SCANCODE_NONUSBACKSLASH] = 0x56;
  t[SDL_SCANCODE_APPLICATION] = kExtended | 0x5D;
  t[SDL_SCANCODE_LCTRL] = 0x1D;
  t[SDL_SCANCODE_LSHIFT] = 0x2A;
  t[SDL_SCANCODE_LALT] = 0x38;
  t[SDL_SCANCODE_LGUI] = kExtended | 0x5B;
  t[SDL_SCANCODE_RCTRL] = kExtended | 0x1D;
  t[SDL_SCANCODE_RSHIFT] = 0x36;
  t[SDL_SCANCODE_RALT] = kExtended | 0x38;
  t[SDL_SCANCODE_RGUI] = kExtended | 0x5C;
  // Print Screen and Pause take named codes rather than a plain scan code.
  t[SDL_SCANCODE_PRINTSCREEN] = kKeyPrintScreen;
  t[SDL_SCANCODE_PAUSE] = kKeyPause;
  return t;
}

constexpr std::array<uint16_t, SDL_NUM_SCANCODES> kTable = BuildTable();

// Guards the array index against negative or too-large scancodes.
uint16_t Key(SDL_Scancode key) { return key < 0 || key >= SDL_NUM_SCANCODES ? 0 : kTable[key]; }

}  // namespace

// An empty or undecodable string gives 0, which callers read as "no text came".
char32_t FirstCodePoint(const char* utf8) {
  const auto text = cp437::DecodeUtf8(utf8);
  return text && !text->empty() ? text->front() : 0;
}

// Only Ctrl is passed on to the make codes, and break codes take no modifiers at all.
ScanCodes MakeCodes(SDL_Scancode key, uint16_t mod) { return KeyMakeCodes(Key(key), (mod & KMOD_CTRL) != 0); }
ScanCodes BreakCodes(SDL_Scancode key) { return KeyBreakCodes(Key(key)); }

uint8_t BiosChar(SDL_Scancode key, SDL_Keycode sym, uint16_t mod, char32_t text) {
  // Keys with a fixed control character are decided by scancode before any text, so no layout can
  // change them.
  switch (key) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return (mod & KMOD_CTRL) ? 10 : 13;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_BACKSPACE: return (mod & KMOD_CTRL) ? 127 : 8;
    // Tab with Shift, Ctrl or Alt held gives no character.
    case SDL_SCANCODE_TAB: return (mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT)) ? 0 : 9;
    default: break;
  }
  // A character the layout typed wins, also one typed with AltGr.
  if (text != 0) return UnicodeToCp437(text);
  if (mod & KMOD_CTRL) {
    if (sym >= 'a' && sym <= 'z') return static_cast<uint8_t>(sym - 'a' + 1);
    if (sym == '[') return 27;
    if (sym == '\\') return 28;
    if (sym == ']') return 29;
    return 0;
  }
  if (mod & KMOD_ALT) return 0;
  // No text came (text input off): the key symbol, as an unshifted US key.
  if (sym >= 'a' && sym <= 'z') {
    // Shift and Caps Lock cancel each other, so the letter is upper case only when exactly one of
    // them is on.
    const bool upper = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
    return static_cast<uint8_t>(upper ? sym - 32 : sym);
  }
  // Any other printable ASCII symbol passes through as it is, unshifted.
  if (sym >= 0x20 && sym < 0x7F) return static_cast<uint8_t>(sym);
  return 0;
}

}  // namespace host::sdl
