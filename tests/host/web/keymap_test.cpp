// The page's keys as the PC keyboard sends them: DOM key codes to set-1
// sequences, and the layout's characters to what the BIOS stores.
#include "host/web/keymap.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/key_codes.h"

namespace {

using host::web::BiosChar;
using host::web::KeyForCode;
using host::web::Modifiers;

std::vector<int> Make(const char* code, bool ctrl = false) {
  const host::ScanCodes c = host::KeyMakeCodes(KeyForCode(code), ctrl);
  return {c.bytes, c.bytes + c.count};
}

std::vector<int> Break(const char* code) {
  const host::ScanCodes c = host::KeyBreakCodes(KeyForCode(code));
  return {c.bytes, c.bytes + c.count};
}

TEST(WebKeymap, PhysicalKeysGiveSet1Sequences) {
  const struct {
    const char* code;
    std::vector<int> make, brk;
  } cases[] = {
      {"KeyA", {0x1E}, {0x9E}},
      {"Digit3", {0x04}, {0x84}},
      {"Enter", {0x1C}, {0x9C}},
      {"NumpadEnter", {0xE0, 0x1C}, {0xE0, 0x9C}},
      {"ArrowDown", {0xE0, 0x50}, {0xE0, 0xD0}},
      {"Numpad2", {0x50}, {0xD0}},  // the keypad's Down, without E0
      {"F10", {0x44}, {0xC4}},
      {"IntlBackslash", {0x56}, {0xD6}},
      {"AltRight", {0xE0, 0x38}, {0xE0, 0xB8}},
      {"PrintScreen", {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
      {"Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
      {"Lang1", {}, {}},  // no such key on the PC keyboard
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Make(c.code), c.make) << c.code;
    EXPECT_EQ(Break(c.code), c.brk) << c.code;
  }
  EXPECT_EQ(Make("Pause", true), (std::vector<int>{0xE0, 0x46, 0xE0, 0xC6})) << "Ctrl+Pause is Break";
}

TEST(WebKeymap, TheLayoutsCharacterReachesTheBios) {
  const Modifiers none, shift{true, false, false}, ctrl{false, true, false}, alt{false, false, true},
      alt_gr{false, true, true};
  const struct {
    const char* code;
    Modifiers mods;
    char32_t text;
    uint8_t bios;
  } cases[] = {
      {"KeyD", shift, U'D', 'D'},
      {"KeyQ", none, U'a', 'a'},          // an AZERTY layout's A
      {"Digit2", none, U'\u00E9', 0x82},  // é, in code page 437
      {"KeyE", alt_gr, U'\u20AC', 0},     // the euro sign has no place there
      {"KeyQ", alt_gr, U'@', '@'},
      {"KeyC", ctrl, U'c', 3},
      {"KeyX", alt, U'x', 0},
      {"Enter", none, 0, 13},
      {"Enter", ctrl, 0, 10},
      {"Escape", none, 0, 27},
      {"Backspace", none, 0, 8},
      {"Tab", shift, 0, 0},
      {"ArrowUp", none, 0, 0},
      {"Space", none, U' ', ' '},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BiosChar(KeyForCode(c.code), c.mods, c.text), c.bios) << c.code << " " << static_cast<int>(c.text);
}

}  // namespace
