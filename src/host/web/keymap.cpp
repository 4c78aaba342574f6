// Set-1 scan codes of the 102-key PC keyboard, by the DOM's physical key
// names (KeyboardEvent.code).
#include "host/web/keymap.h"

#include <algorithm>
#include <array>

#include "host/key_codes.h"

namespace host::web {
namespace {

// One table row: a KeyboardEvent.code name and the key value KeyForCode returns for it.
struct NamedKey {
  std::string_view code;
  uint16_t key;
};

// Keys that share a set-1 code with another key carry kExtended on top of it, for example
// NumpadEnter beside Enter at 0x1C. Print Screen and Pause use their own constants.
constexpr NamedKey kKeys[] = {
    {"Escape", 0x01}, {"Digit1", 0x02}, {"Digit2", 0x03}, {"Digit3", 0x04}, {"Digit4", 0x05},
    {"Digit5", 0x06}, {"Digit6", 0x07}, {"Digit7", 0x08}, {"Digit8", 0x09}, {"Digit9", 0x0A},
    {"Digit0", 0x0B}, {"Minus", 0x0C}, {"Equal", 0x0D}, {"Backspace", 0x0E}, {"Tab", 0x0F},
    {"KeyQ", 0x10}, {"KeyW", 0x11}, {"KeyE", 0x12}, {"KeyR", 0x13}, {"KeyT", 0x14},
    {"KeyY", 0x15}, {"KeyU", 0x16}, {"KeyI", 0x17}, {"KeyO", 0x18}, {"KeyP", 0x19},
    {"BracketLeft", 0x1A}, {"BracketRight", 0x1B}, {"Enter", 0x1C}, {"ControlLeft", 0x1D},
    {"KeyA", 0x1E}, {"KeyS", 0x1F}, {"KeyD", 0x20}, {"KeyF", 0x21}, {"KeyG", 0x22},
    {"KeyH", 0x23}, {"KeyJ", 0x24}, {"KeyK", 0x25}, {"KeyL", 0x26}, {"Semicolon", 0x27},
    {"Quote", 0x28}, {"Backquote", 0x29}, {"ShiftLeft", 0x2A}, {"Backslash", 0x2B},
    {"KeyZ", 0x2C}, {"KeyX", 0x2D}, {"KeyC", 0x2E}, {"KeyV", 0x2F}, {"KeyB", 0x30},
    {"KeyN", 0x31}, {"KeyM", 0x32}, {"Comma", 0x33}, {"Period", 0x34}, {"Slash", 0x35},
    {"ShiftRight", 0x36}, {"NumpadMultiply", 0x37}, {"AltLeft", 0x38}, {"Space", 0x39},
    {"CapsLock", 0x3A}, {"F1", 0x3B}, {"F2", 0x3C}, {"F3", 0x3D}, {"F4", 0x3E},
    {"F5", 0x3F}, {"F6", 0x40}, {"F7", 0x41}, {"F8", 0x42}, {"F9", 0x43}, {"F10", 0x44},
    {"NumLock", 0x45}, {"ScrollLock", 0x46}, {"Numpad7", 0x47}, {"Numpad8", 0x48},
    {"Numpad9", 0x49}, {"NumpadSubtract", 0x4A}, {"Numpad4", 0x4B}, {"Numpad5", 0x4C},
    {"Numpad6", 0x4D}, {"NumpadAdd", 0x4E}, {"Numpad1", 0x4F}, {"Numpad2", 0x50},
    {"Numpad3", 0x51}, {"Numpad0", 0x52}, {"NumpadDecimal", 0x53}, {"IntlBackslash", 0x56},
    {"F11", 0x57}, {"F12", 0x58},
    {"NumpadEnter", kExtended | 0x1C}, {"ControlRight", kExtended | 0x1D},
    {"NumpadDivide", kExtended | 0x35}, {"AltRight", kExtended | 0x38},
    {"Home", kExtended | 0x47}, {"ArrowUp", kExtended | 0x48}, {"PageUp", kExtended | 0x49},
    {"ArrowLeft", kExtended | 0x4B}, {"ArrowRight", kExtended | 0x4D}, {"End", kExtended | 0x4F},
    {"ArrowDown", kExtended | 0x50}, {"PageDown", kExtended | 0x51}, {"Insert", kExtended | 0x52},
    {"Delete", kExtended | 0x53}, {"MetaLeft", kExtended | 0x5B}, {"MetaRight", kExtended | 0x5C},
    {"ContextMenu", kExtended | 0x5D}, {"PrintScreen", kKeyPrintScreen}, {"Pause", kKeyPause},
};

}  // namespace

uint16_t KeyForCode(std::string_view code) {
  // A linear search by exact, case-sensitive name; the first match wins.
  const auto it = std::find_if(std::begin(kKeys), std::end(kKeys),
                               [code](const NamedKey& k) { return k.code == code; });
  // Unknown names give 0, which OnKey takes as a sign to drop the event.
  return it == std::end(kKeys) ? 0 : it->key;
}

uint8_t BiosChar(uint16_t key, Modifiers mods, char32_t text) {
  // Keys whose BIOS character does not come from the layout's text are settled here first,
  // whatever text was typed.
  switch (key) {
    case 0x1C:
    // Both Enter keys give 10 with Ctrl and 13 otherwise, shifted or not.
    case kExtended | 0x1C: return mods.ctrl ? 10 : 13;
    case 0x01: return 27;
    case 0x0E: return mods.ctrl ? 127 : 8;
    // Tab types 9 only when no modifier is held; Shift, Ctrl or Alt gives 0.
    case 0x0F: return mods.shift || mods.ctrl || mods.alt ? 0 : 9;
    default: break;
  }
  if (mods.ctrl && !mods.alt) {
    // Ctrl with a letter: the control character, by the letter typed.
    const char32_t lower = text >= 'A' && text <= 'Z' ? text + 32 : text;
    // For example, Ctrl+C typed as 'c' or 'C' gives 'c' - 'a' + 1 = 3.
    if (lower >= 'a' && lower <= 'z') return static_cast<uint8_t>(lower - 'a' + 1);
    if (text == '[') return 27;
    if (text == '\\') return 28;
    if (text == ']') return 29;
    // Any other Ctrl combination gives 0, so the make code is queued with no character.
    return 0;
  }
  // Alt alone types nothing; AltGr (Ctrl and Alt) types the layout's text.
  if (mods.alt && !mods.ctrl) return 0;
  // Plain or shifted keys, and AltGr, store the layout's character converted to code page 437; no
  // text gives 0.
  return text != 0 ? UnicodeToCp437(text) : 0;
}

}  // namespace host::web
