// The text pages built into the program, generated from the content sources:
// the logo page shown after some articles, and the quiz and ballot pages with
// the tables that say where their mark cells are.
#pragma once

#include <cstdint>

namespace shell {

constexpr int kLogoPageLines = 19;
constexpr int kLogoPageBytes = kLogoPageLines * 160;  // 3,040

// Writable: the viewer writes its status line into the first line.
extern uint8_t LogoPage[kLogoPageBytes];

}  // namespace shell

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
  uint16_t CorrectChoice[kQuestionCount + 1];   // 1..4, 1 = A
  uint16_t QuestionRow[kQuestionCount + 1];
  uint16_t QuestionHeight[kQuestionCount + 1];
};

extern const uint8_t QuizPage[kQuizPageRows * 160];
extern const QuizLayoutTable QuizLayout;

}  // namespace quiz

namespace ballot {

constexpr int kBallotPageRows = 70;
constexpr int kBoxCount = 28;

// Rows and columns count from 1; position 0 is the start position.
struct BallotLayoutTable {
  uint8_t PageRows;
  uint8_t MarkColumn[kBoxCount + 1];
  uint8_t MarkRow[kBoxCount + 1];
};

extern const uint8_t BallotPage[kBallotPageRows * 160];
extern const BallotLayoutTable BallotLayout;

}  // namespace ballot
