// Host keys into set-1 scan codes and BIOS characters.
#include "host/sdl/keymap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Bytes(const host::sdl::ScanCodes& codes) {
  return std::vector<int>(codes.bytes, codes.bytes + codes.count);
}

// Each case lists a key's make bytes and break bytes. A one-byte key breaks with its make byte
// plus 0x80 (A: 0x1E, then 0x9E). A two-byte key keeps its first byte and adds 0x80 to the second.
// Pause has no break bytes, and F13 has neither.
TEST(KeymapTest, MakeAndBreakCodesByPhysicalKey) {
  struct Case {
    SDL_Scancode key;
    std::vector<int> make, brk;
  };
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
      {SDL_SCANCODE_A, {0x1E}, {0x9E}},
      {SDL_SCANCODE_Z, {0x2C}, {0xAC}},
      {SDL_SCANCODE_0, {0x0B}, {0x8B}},
      {SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
      {SDL_SCANCODE_F10, {0x44}, {0xC4}},
      {SDL_SCANCODE_F12, {0x58}, {0xD8}},
      {SDL_SCANCODE_LSHIFT, {0x2A}, {0xAA}},
      {SDL_SCANCODE_NONUSBACKSLASH, {0x56}, {0xD6}},
      {SDL_SCANCODE_KP_8, {0x48}, {0xC8}},
      {SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
      {SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
      {SDL_SCANCODE_PAGEDOWN, {0xE0, 0x51}, {0xE0, 0xD1}},
      {SDL_SCANCODE_HOME, {0xE0, 0x47}, {0xE0, 0xC7}},
      {SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
      {SDL_SCANCODE_RALT, {0xE0, 0x38}, {0xE0, 0xB8}},
      {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
      {SDL_SCANCODE_KP_DIVIDE, {0xE0, 0x35}, {0xE0, 0xB5}},
      {SDL_SCANCODE_PRINTSCREEN, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
      {SDL_SCANCODE_PAUSE, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
      {SDL_SCANCODE_F13, {}, {}},
  };
  // SCOPED_TRACE adds the key's name to every failure inside the loop, so one failing key in the
  // table can be picked out.
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    EXPECT_EQ(Bytes(host::sdl::MakeCodes(c.key)), c.make);
    EXPECT_EQ(Bytes(host::sdl::BreakCodes(c.key)), c.brk);
  }
}

// Either Ctrl turns Pause's six make bytes into a four-byte sequence. Shift and Num Lock do not,
// and Ctrl leaves Scroll Lock as it is. Pause never gets break bytes, with or without modifiers.
TEST(KeymapTest, CtrlPauseIsBreak) {
  const std::vector<int> pause = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
  const std::vector<int> brk = {0xE0, 0x46, 0xE0, 0xC6};
  EXPECT_EQ(Bytes(host::sdl::MakeCodes(SDL_SCANCODE_PAUSE, KMOD_LCTRL)), brk);
  EXPECT_EQ(Bytes(host::sdl::MakeCodes(SDL_SCANCODE_PAUSE, KMOD_RCTRL)), brk);
  EXPECT_EQ(Bytes(host::sdl::MakeCodes(SDL_SCANCODE_PAUSE, KMOD_LSHIFT | KMOD_NUM)), pause);
  EXPECT_EQ(Bytes(host::sdl::MakeCodes(SDL_SCANCODE_SCROLLLOCK, KMOD_LCTRL)),
            Bytes(host::sdl::MakeCodes(SDL_SCANCODE_SCROLLLOCK)));
  EXPECT_TRUE(Bytes(host::sdl::BreakCodes(SDL_SCANCODE_PAUSE)).empty());
}

// Both sources of the character are tested. A non-zero `text` is the layout's character and always
// wins; zero means no text came, and the key symbol and modifiers decide.
TEST(KeymapTest, BiosCharacterFollowsTheHostLayout) {
  struct Case {
    SDL_Scancode key;
    SDL_Keycode sym;
    uint16_t mod;
    char32_t text;
    int expected;
  };
  // A character the BIOS set cannot hold gives 0, as € does; ö maps to the single byte 0x94.
  // Without text, Shift+A gives 'A', and Caps Lock with Shift gives 'a' again. Ctrl+C gives 3,
  // while Alt+X and Shift+Tab give 0.
  const Case cases[] = {
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 0, 13},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 0, 13},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 0, 27},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 0, 8},
      {SDL_SCANCODE_TAB, SDLK_TAB, 0, 0, 9},
      {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, 0, 0},
      {SDL_SCANCODE_UP, SDLK_UP, 0, 0, 0},
      {SDL_SCANCODE_F1, SDLK_F1, 0, 0, 0},
      // The layout's text wins: a German keyboard's Z key types 'y'...
      {SDL_SCANCODE_Z, SDLK_y, 0, U'y', 'y'},
      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0, U'\u00F6', 0x94},  // ö
      {SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, U'@', '@'},                // AltGr
      {SDL_SCANCODE_E, SDLK_e, KMOD_RALT, U'\u20AC', 0},             // € has no place
      // ...and without text the key symbol serves.
      {SDL_SCANCODE_A, SDLK_a, 0, 0, 'a'},
      {SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, 0, 'A'},
      {SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT | KMOD_CAPS, 0, 'a'},
      {SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, 0, 3},
      {SDL_SCANCODE_X, SDLK_x, KMOD_LALT, 0, 0},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, 0, ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << SDL_GetScancodeName(c.key) << " mod " << c.mod);
    EXPECT_EQ(host::sdl::BiosChar(c.key, c.sym, c.mod, c.text), c.expected);
  }
}

// FirstCodePoint decodes only the first UTF-8 sequence and ignores the rest. An empty string gives
// 0, and so does a sequence cut short, such as a lone lead byte with no continuation byte.
TEST(KeymapTest, Utf8FirstCharacter) {
  EXPECT_EQ(host::sdl::FirstCodePoint(""), U'\0');
  EXPECT_EQ(host::sdl::FirstCodePoint("ab"), U'a');
  EXPECT_EQ(host::sdl::FirstCodePoint("\xC3\xA9"), U'\u00E9');
  EXPECT_EQ(host::sdl::FirstCodePoint("\xE2\x96\x91"), U'\u2591');
  EXPECT_EQ(host::sdl::FirstCodePoint("\xC3"), U'\0');  // cut short
}

}  // namespace
