// ANSI art reader: the subset of ECMA-48 that text-mode art editors write.
#include "ansi.h"

#include <algorithm>
#include <cstdio>

#include "charset.h"
#include "charset/cp437.h"

namespace content {
namespace {

// Turns ANSI art into rows of character/attribute cells. ParseAnsi cuts the data at the
// end-of-file mark and decodes it as UTF-8 when it can, else takes each byte as a code point. It
// then feeds plain characters to Reader::Put and hands each ESC [ sequence to Csi. The Reader
// holds the cursor, attribute and reverse flag that these steps share: Sgr changes colours, cursor
// moves change row and col, and Put writes at the cursor. The result keeps only up to the lowest
// row that received a character.
constexpr uint8_t kBlankAttribute = 0x07;
// ANSI colour numbers put red in bit 0 and blue in bit 2; VGA swaps them, so code 31 (red) becomes
// attribute colour 4.
constexpr uint8_t kAnsiToVga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Reader {
  const std::string& file;
  int max_rows;
  Diagnostics& diagnostics;
  std::vector<uint8_t> cells;
  int row = 0, col = 0;  // col 80 is the pending wrap after the last column
  int saved_row = 0, saved_col = 0;
  // One past the lowest row that Put wrote; cursor moves and newlines alone never raise it, so
  // trailing empty lines add no height.
  int used_rows = 0;
  uint8_t attribute = kBlankAttribute;
  bool reverse = false;
  int line = 1;
  bool overflow_reported = false;

  // Pads with blank cells (space, 0x07) through row r inclusive; for r = 2 that is 480 bytes.
  void EnsureRow(int r) {
    size_t need = static_cast<size_t>(r + 1) * kRowBytes;
    while (cells.size() < need) {
      cells.push_back(' ');
      cells.push_back(kBlankAttribute);
    }
  }

  // A pending wrap becomes column 0 of the next row only when a character arrives, so filling
  // column 80 does not itself add a row.
  void Put(uint8_t ch) {
    if (col >= kColumns) {
      col = 0;
      ++row;
    }
    // Rows at or past max_rows are dropped and reported once; col still advances so later wraps
    // stay in step.
    if (row >= max_rows) {
      if (!overflow_reported) {
        diagnostics.Error(file, line, "art is taller than " + std::to_string(max_rows) + " rows");
        overflow_reported = true;
      }
      ++col;
      return;
    }
    EnsureRow(row);
    size_t at = static_cast<size_t>(row) * kRowBytes + static_cast<size_t>(col) * 2;
    cells[at] = ch;
    cells[at + 1] = Attribute();
    used_rows = std::max(used_rows, row + 1);
    ++col;
  }

  // Reverse swaps whole nibbles, blink and bright bits included: 0x1E becomes 0xE1.
  uint8_t Attribute() const {
    if (!reverse) return attribute;
    uint8_t fg = attribute & 0x0F, bg = (attribute >> 4) & 0x0F;
    return static_cast<uint8_t>((fg << 4) | bg);
  }

  // No parameters means a reset, so ESC[m acts as ESC[0m; bit 3 is bright foreground and bit 7
  // blink or bright background.
  void Sgr(const std::vector<int>& params) {
    std::vector<int> p = params.empty() ? std::vector<int>{0} : params;
    for (int v : p) {
      if (v == 0) {
        attribute = kBlankAttribute;
        reverse = false;
      } else if (v == 1) attribute |= 0x08;
      else if (v == 22 || v == 2) attribute &= 0xF7;
      else if (v == 5 || v == 6) attribute |= 0x80;
      else if (v == 25) attribute &= 0x7F;
      else if (v == 7) reverse = true;
      else if (v == 27) reverse = false;
      else if (v >= 30 && v <= 37) attribute = static_cast<uint8_t>((attribute & 0xF8) | kAnsiToVga[v - 30]);
      else if (v == 39) attribute = static_cast<uint8_t>((attribute & 0xF0) | 0x07);
      else if (v >= 40 && v <= 47)
        attribute = static_cast<uint8_t>((attribute & 0x8F) | (kAnsiToVga[v - 40] << 4));
      else if (v == 49) attribute &= 0x8F;
      else if (v >= 90 && v <= 97)
        attribute = static_cast<uint8_t>((attribute & 0xF0) | 0x08 | kAnsiToVga[v - 90]);
      else if (v >= 100 && v <= 107)
        attribute = static_cast<uint8_t>((attribute & 0x0F) | 0x80 | (kAnsiToVga[v - 100] << 4));
      else diagnostics.Error(file, line, "unsupported colour code " + std::to_string(v));
    }
  }

  // Handles ESC [ params final. Returns the index after the sequence.
  size_t Csi(const std::u32string& s, size_t i) {
    std::vector<int> params;
    // -1 means no digits yet, so an empty field counts as 0, which arg then replaces by its
    // default: ESC[;5H goes to row 0, column 4.
    int value = -1;
    bool private_mode = false;
    for (; i < s.size(); ++i) {
      char32_t c = s[i];
      if (c == '?') {
        private_mode = true;
        continue;
      }
      if (c >= '0' && c <= '9') {
        value = (value < 0 ? 0 : value) * 10 + static_cast<int>(c - '0');
        if (value > 9999) value = 9999;
        continue;
      }
      if (c == ';') {
        params.push_back(value < 0 ? 0 : value);
        value = -1;
        continue;
      }
      // A final character ends the last field, which is kept only if it had digits.
      if (value >= 0) params.push_back(value);
      auto arg = [&](size_t k, int def) { return k < params.size() && params[k] > 0 ? params[k] : def; };
      // Private-mode sequences such as ESC[?7h are skipped whole.
      if (private_mode) return i + 1;
      switch (c) {
        case 'm': Sgr(params); break;
        case 'A':
          row = std::max(0, row - arg(0, 1));
          col = std::min(col, kColumns - 1);
          break;
        case 'B':
          row += arg(0, 1);
          col = std::min(col, kColumns - 1);
          break;
        // C and D first pull a pending wrap at column 80 back to column 79.
        case 'C': col = std::min(kColumns - 1, std::min(col, kColumns - 1) + arg(0, 1)); break;
        case 'D': col = std::max(0, std::min(col, kColumns - 1) - arg(0, 1)); break;
        case 'H':
        case 'f':
          row = arg(0, 1) - 1;
          col = std::min(kColumns - 1, arg(1, 1) - 1);
          break;
        case 's':
          saved_row = row;
          saved_col = col;
          break;
        case 'u':
          row = saved_row;
          col = saved_col;
          break;
        case 'J':
        case 'K': break;  // the art starts from a blank screen
        default:
          diagnostics.Error(
              file, line,
              std::string("unsupported escape sequence ending in '") + cp437::EncodeUtf8(c) + "'");
      }
      // A cursor moved past the limit is reported once and left at max_rows, so later Puts there
      // are dropped.
      if (row >= max_rows && !overflow_reported) {
        diagnostics.Error(file, line, "cursor moves below row " + std::to_string(max_rows));
        overflow_reported = true;
        row = max_rows;
      }
      return i + 1;
    }
    // Input ran out mid-sequence; returning the end index stops the main loop.
    diagnostics.Error(file, line, "unfinished escape sequence");
    return i;
  }
};

}  // namespace

CellRows ParseAnsi(std::string_view data, const std::string& file, int max_rows, Diagnostics& diagnostics) {
  // A SAUCE record or other trailer follows the end-of-file mark.
  if (auto eof = data.find('\x1A'); eof != std::string_view::npos) data = data.substr(0, eof);

  std::u32string text;
  bool utf8 = false;
  if (auto decoded = cp437::DecodeUtf8(data)) {
    text = std::move(*decoded);
    utf8 = true;
  } else {
    // Not valid UTF-8: the bytes are taken as code page 437 as they stand.
    for (char ch : data) text.push_back(static_cast<uint8_t>(ch));
  }

  Reader r{file, max_rows, diagnostics, {}};
  for (size_t i = 0; i < text.size();) {
    char32_t c = text[i];
    if (c == 0x1B) {
      if (i + 1 < text.size() && text[i + 1] == '[') {
        i = r.Csi(text, i + 2);
      } else {
        diagnostics.Error(file, r.line, "escape character not followed by '['");
        ++i;
      }
      continue;
    }
    ++i;
    // A newline moves the cursor down without marking the row used.
    if (c == '\n') {
      ++r.line;
      ++r.row;
      r.col = 0;
      continue;
    }
    if (c == '\r') {
      r.col = 0;
      continue;
    }
    if (c == '\t') {
      // Steps to the next multiple of 8 with spaces in the current attribute: col 13 fills to 16;
      // a pending wrap counts as column 79, giving 80.
      int next = std::min(kColumns, (std::min(r.col, kColumns - 1) / 8 + 1) * 8);
      while (r.col < next) r.Put(' ');
      continue;
    }
    uint8_t ch;
    if (utf8) {
      auto b = UnicodeToCp437(c);
      // An unmappable character is reported and skipped without moving the cursor.
      if (!b) {
        diagnostics.Error(
            file, r.line, "character U+" + [&] {
              char buf[16];
              snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c));
              return std::string(buf);
            }() + " is not in code page 437");
        continue;
      }
      ch = *b;
    } else {
      ch = static_cast<uint8_t>(c);
    }
    r.Put(ch);
  }
  CellRows out;
  out.bytes = std::move(r.cells);
  out.bytes.resize(static_cast<size_t>(r.used_rows) * kRowBytes);
  return out;
}

}  // namespace content
