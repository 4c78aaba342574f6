// The quiz page built into the program, generated from the content sources,
// and the table that says where its mark cells are and which choices are right.
#pragma once

#include <cstdint>

#include "screen/text_screen.h"

namespace quiz {

constexpr int kQuizPageRows = 107;
constexpr int kQuestionCount = 10;
constexpr int kChoiceCount = 4;
constexpr int kMarkPositions = kQuestionCount * kChoiceCount;  // 40

// Rows and columns count from 1. Position 0 is the start position (column 1,
// row 1); position 4 * (q - 1) + k is the mark cell of choice k of question q.
// The per-question tables are indexed 1..10; index 0 is unused.
struct QuizLayoutTable {
  uint8_t PageRows;
  uint8_t MarkColumn[kMarkPositions + 1];
  uint8_t MarkRow[kMarkPositions + 1];
  uint16_t CorrectChoice[kQuestionCount + 1];  // 1..4, 1 = A
  uint16_t QuestionRow[kQuestionCount + 1];
  uint16_t QuestionHeight[kQuestionCount + 1];
};

extern const uint8_t QuizPage[kQuizPageRows * screen::TextScreen::kRowBytes];
extern const QuizLayoutTable QuizLayout;

}  // namespace quiz
