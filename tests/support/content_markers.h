// Texts of the built magazine that show on its screens, read from the
// content region, for scripts that wait until a screen is up.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/content_key.h"
#include "content/content_tables.h"

namespace test {

inline const std::string kRegion = std::string(ZUL_BUILD_DIR) + "/data/content/region.bin";

inline std::vector<uint8_t> ReadRegion() {
  std::ifstream in(kRegion, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A content block, unscrambled.
inline std::vector<uint8_t> Block(const std::vector<uint8_t>& region, int32_t offset, int32_t size) {
  std::vector<uint8_t> b(region.begin() + offset, region.begin() + offset + size);
  for (auto& v : b) v ^= content::kContentKey;
  return b;
}

inline bool Plain(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == ',' ||
         c == '.';
}

// The first run of plain text, at least min_length long and with a small
// letter (a highlight bar shows menu items in capitals), on the given rows of
// a block of cells (stride 2) or characters (stride 1).
inline std::string Marker(const std::vector<uint8_t>& b, int stride, int first_row, int last_row,
                          size_t min_length, int skip_first = 0, int skip_last = -1) {
  int width = 80 * stride;
  for (int row = first_row; row <= last_row && (row + 1) * width <= static_cast<int>(b.size()); ++row) {
    if (row >= skip_first && row <= skip_last) continue;
    std::string run;
    for (int col = 0; col <= 80; ++col) {
      uint8_t c = col < 80 ? b[row * width + col * stride] : 0;
      if (col < 80 && Plain(c)) {
        run += static_cast<char>(c);
        continue;
      }
      while (!run.empty() && run.back() == ' ') run.pop_back();
      while (!run.empty() && run.front() == ' ') run.erase(run.begin());
      bool small = std::any_of(run.begin(), run.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
      if (run.size() >= min_length && small) return run.substr(0, 40);
      run.clear();
    }
  }
  return "";
}

// A text of menu m's screen outside its item rows.
inline std::string MenuMarker(const std::vector<uint8_t>& region, int m) {
  const auto& r = content::MenuTable[m];
  auto screen = Block(region, r.BlockOffset[0], r.BlockSize[0]);
  int items = std::max(+r.LeftCount, +r.RightCount);
  return Marker(screen, 2, 1, r.BlockSize[0] / 160 - 1, 12, r.FirstItemRow - 1, r.FirstItemRow + items - 2);
}

}  // namespace test
