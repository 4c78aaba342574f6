// What a menu item does when it is chosen.
#pragma once

#include <cstdint>

namespace shell {

// Item kinds.
constexpr uint8_t kKindSubMenu = 0;
constexpr uint8_t kKindArticle = 1;
constexpr uint8_t kKindPlainArticle = 2;
constexpr uint8_t kKindMusic = 3;
constexpr uint8_t kKindFirstSection = 4;  // weekly sections: kinds 4..7
constexpr uint8_t kKindLastSection = 7;
constexpr uint8_t kKindBack = 8;
constexpr uint8_t kKindProgram = 9;
constexpr uint8_t kKindSearch = 10;
constexpr uint8_t kKindArticleAndLogo = 11;
constexpr uint8_t kKindBallot = 12;
constexpr uint8_t kKindQuiz = 13;

// A plain article is widened to cells in ScreenBuffer, two bytes per
// character, so it must stay within this size.
constexpr int32_t kMaxPlainArticleBytes = 32000;

// Widens n plain characters at buffer to n cells of attribute 3, in place.
void WidenPlainText(uint8_t* buffer, int32_t n);

// Acts on CurrentItem of CurrentMenu after Enter or a click.
void DoItemAction();

}  // namespace shell
