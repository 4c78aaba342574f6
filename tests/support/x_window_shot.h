// The pixels of a window as the X server holds them, taken from the server
// itself rather than from the program that draws them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct XWindowShot {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 8-bit red, green, blue a pixel, row by row
};

// The first viewable top-level window on `display` (":N") titled `title`;
// empty (width 0) when there is none.
XWindowShot ShootXWindow(const std::string& display, const std::string& title);

}  // namespace test
