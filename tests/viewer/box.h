// A print dialog box as it must stand on the screen: rows 11..13 (from 0),
// a single-line frame in attribute 07h around the text in attribute 0Ch.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace test {

inline void ExpectPrintBox(const uint8_t* screen_cells, int first_column, std::string_view text) {
  const int width = static_cast<int>(text.size()) + 2;
  const std::string bar(text.size(), '\xC4');
  const std::string rows[3] = {"\xDA" + bar + "\xBF", "\xB3" + std::string(text) + "\xB3",
                               "\xC0" + bar + "\xD9"};
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; i < width; ++i) {
      const size_t cell = static_cast<size_t>((11 + r) * 80 + first_column - 1 + i) * 2;
      const bool is_text = r == 1 && i > 0 && i < width - 1;
      EXPECT_EQ(screen_cells[cell], static_cast<uint8_t>(rows[r][static_cast<size_t>(i)]))
          << "row " << 11 + r << " column " << first_column + i;
      EXPECT_EQ(screen_cells[cell + 1], is_text ? 0x0C : 0x07)
          << "row " << 11 + r << " column " << first_column + i;
    }
  }
}

}  // namespace test
