// The ballot page built into the program, generated from the content
// sources, and the table that says where its boxes are.
#pragma once

#include <cstdint>

#include "screen/text_screen.h"

namespace ballot {

constexpr int kBallotPageRows = 70;
constexpr int kBoxCount = 28;

// Rows and columns count from 1; position 0 is the start position.
struct BallotLayoutTable {
  uint8_t PageRows;
  uint8_t MarkColumn[kBoxCount + 1];
  uint8_t MarkRow[kBoxCount + 1];
};

extern const uint8_t BallotPage[kBallotPageRows * screen::TextScreen::kRowBytes];
extern const BallotLayoutTable BallotLayout;

}  // namespace ballot
