// Key names and characters of the sim's scripts as set-1 scan codes.
#include "host/sim/keys.h"

#include <cctype>
#include <cstring>

namespace host::sim {
namespace {

// The US layout's character keys: unshifted and shifted character per scan code.
struct CharKey {
  uint8_t scan;
  char plain;
  char shifted;
};
// KeyForChar scans the entries in order, testing plain before shifted within each one. Space has
// the same character in both columns, so it always matches unshifted.
constexpr CharKey kCharKeys[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},  {0x39, ' ', ' '},
};

// A named key: its scan code, whether it needs the E0 prefix, and the character the BIOS stores (0
// for keys with none, such as arrows and F keys).
struct NamedKey {
  const char* name;
  uint8_t scan;
  bool extended;
  uint8_t ascii;
};
constexpr NamedKey kNamedKeys[] = {
    {"Enter", 0x1C, false, 13},    {"Esc", 0x01, false, 27}, {"Space", 0x39, false, ' '},
    {"Backspace", 0x0E, false, 8}, {"Tab", 0x0F, false, 9},  {"Up", 0x48, true, 0},
    {"Down", 0x50, true, 0},       {"Left", 0x4B, true, 0},  {"Right", 0x4D, true, 0},
    {"Home", 0x47, true, 0},       {"End", 0x4F, true, 0},   {"PgUp", 0x49, true, 0},
    {"PgDn", 0x51, true, 0},       {"F1", 0x3B, false, 0},   {"F2", 0x3C, false, 0},
    {"F3", 0x3D, false, 0},        {"F4", 0x3E, false, 0},   {"F5", 0x3F, false, 0},
    {"F6", 0x40, false, 0},        {"F7", 0x41, false, 0},   {"F8", 0x42, false, 0},
    {"F9", 0x43, false, 0},        {"F10", 0x44, false, 0},  {"F11", 0x57, false, 0},
    {"F12", 0x58, false, 0},
};

// The break code is the make code with bit 7 set, so Enter 0x1C breaks as 0x9C. An extended key
// gets E0 before both, so Up is E0 48 then E0 C8.
KeyStroke Simple(uint8_t scan, bool extended, uint8_t ascii, bool shift) {
  KeyStroke k;
  if (extended) {
    k.make.push_back(0xE0);
    k.brk.push_back(0xE0);
  }
  k.make.push_back(scan);
  k.brk.push_back(static_cast<uint8_t>(scan | 0x80));
  k.ascii = ascii;
  k.shift = shift;
  return k;
}

}  // namespace

std::optional<KeyStroke> KeyForChar(char c) {
  // Both line ends press Enter with character 13, so a typed "\n" works as Enter.
  if (c == '\n' || c == '\r') return Simple(0x1C, false, 13, false);
  for (const CharKey& key : kCharKeys) {
    if (key.plain == c) return Simple(key.scan, false, static_cast<uint8_t>(c), false);
    if (key.shifted == c) return Simple(key.scan, false, static_cast<uint8_t>(c), true);
  }
  return std::nullopt;
}

std::optional<KeyStroke> KeyByName(const std::string& name) {
  if (name == "Pause") {
    KeyStroke k;
    // The whole six-byte sequence goes in make and brk stays empty, so a release sends nothing.
    k.make = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
    return k;
  }
  if (name == "Break") {  // Ctrl+Break: Ctrl held round the extended Scroll Lock
    KeyStroke k;
    // Ctrl make, then extended Scroll Lock make; the break undoes them in reverse order, Scroll
    // Lock (E0 C6) before Ctrl (9D).
    k.make = {0x1D, 0xE0, 0x46};
    k.brk = {0xE0, 0xC6, 0x9D};
    return k;
  }
  for (const NamedKey& key : kNamedKeys) {
    if (name == key.name) return Simple(key.scan, key.extended, key.ascii, false);
  }
  // A single letter or digit that is not a named key falls back to the character table, so "A"
  // yields the shifted stroke of the A key.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return KeyForChar(name[0]);
  return std::nullopt;
}

}  // namespace host::sim
