// The logo page shown after articles of kind 11.
#include <string_view>

#include "shell/item_actions.h"

namespace shell {

namespace {

constexpr std::string_view kLetters[5] = {
    "#####  #   #  #       ###   #   #  ####   #####  #### ",
    "   #   #   #  #      #   #  ##  #  #   #  #      #   #",
    "  #    #   #  #      #####  # # #  #   #  ####   #### ",
    " #     #   #  #      #   #  #  ##  #   #  #      #  # ",
    "#####   ###   #####  #   #  #   #  ####   #####  #   #",
};

constexpr uint8_t kFrameAttr = 0x09;
constexpr uint8_t kLetterAttr[5] = {0x0F, 0x0B, 0x0B, 0x03, 0x03};

constexpr void Put(std::array<uint8_t, kLogoPageBytes>& page, int line, int col,
                   uint8_t ch, uint8_t attr) {
  // Lines and columns count from 0 here, with 80 cells of two bytes per line, character then
  // attribute.
  page[size_t((line * 80 + col) * 2)] = ch;
  page[size_t((line * 80 + col) * 2 + 1)] = attr;
}

constexpr void PutCentred(std::array<uint8_t, kLogoPageBytes>& page, int line,
                          std::string_view text, uint8_t attr) {
  // "Thank you for reading." has 22 characters, so it starts at column 29.
  const int col = (80 - int(text.size())) / 2;
  for (size_t i = 0; i < text.size(); ++i) Put(page, line, col + int(i), uint8_t(text[i]), attr);
}

constexpr std::array<uint8_t, kLogoPageBytes> BuildLogoPage() {
  std::array<uint8_t, kLogoPageBytes> page{};
  for (int line = 0; line < 19; ++line) {
    for (int col = 0; col < 80; ++col) Put(page, line, col, 0, 0x07);
  }
  // A double frame from line 2 to line 17.
  for (int col = 5; col < 75; ++col) {
    Put(page, 2, col, 0xCD, kFrameAttr);
    Put(page, 17, col, 0xCD, kFrameAttr);
  }
  for (int line = 3; line < 17; ++line) {
    Put(page, line, 4, 0xBA, kFrameAttr);
    Put(page, line, 75, 0xBA, kFrameAttr);
  }
  Put(page, 2, 4, 0xC9, kFrameAttr);
  Put(page, 2, 75, 0xBB, kFrameAttr);
  Put(page, 17, 4, 0xC8, kFrameAttr);
  Put(page, 17, 75, 0xBC, kFrameAttr);

  // The left margin is taken from the first letter row and used for all five.
  const int left = (80 - int(kLetters[0].size())) / 2;
  for (int row = 0; row < 5; ++row) {
    for (size_t i = 0; i < kLetters[row].size(); ++i) {
      if (kLetters[row][i] == '#') Put(page, 5 + row, left + int(i), 0xDB, kLetterAttr[row]);
    }
  }
  PutCentred(page, 12, "T H E   E L E C T R O N I C   M A G A Z I N E", 0x0E);
  PutCentred(page, 14, "Thank you for reading.", 0x07);
  return page;
}

}  // namespace

std::array<uint8_t, kLogoPageBytes> LogoPage = BuildLogoPage();

}  // namespace shell
