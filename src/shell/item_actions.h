// What a menu item does when it is chosen.
#pragma once

#include <cstdint>

namespace shell {

// A plain article is widened to cells in ScreenBuffer, two bytes per
// character, so it must stay within this size.
constexpr int32_t kMaxPlainArticleBytes = 32000;

// Widens n plain characters at buffer to n cells of attribute 3, in place.
void WidenPlainText(uint8_t* buffer, int32_t n);

// Acts on CurrentItem of CurrentMenu after Enter or a click.
void DoItemAction();

}  // namespace shell
