// The logo page built into the program, generated from the content sources:
// shown after some articles, with the viewer's status line in its first line.
#pragma once

#include <cstdint>

#include "screen/text_screen.h"

namespace shell {

constexpr int kLogoPageLines = 19;
constexpr int kLogoPageBytes = kLogoPageLines * screen::TextScreen::kRowBytes;  // 3,040

// Writable: the viewer writes its status line into the first line.
extern uint8_t LogoPage[kLogoPageBytes];

}  // namespace shell
