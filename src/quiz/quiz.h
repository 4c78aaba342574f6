// The reader quiz: ten questions of four choices on a tall scrolling page,
// scored, with each missed question shown again, and a score box.
#pragma once

#include <cstdint>

#include "quiz/quiz_page.h"

namespace quiz {

struct ScoreState {
  int Score = 0;
  bool Right[kQuestionCount + 1] = {};  // indexed 1..10
  int Given[kQuestionCount + 1] = {};   // 0 = nothing ticked, else 1..4
};
inline ScoreState scores;

// Takes the quiz; returns after an abort or after the score box. The caller
// has switched the cursor on; it fades out and loads the font afterwards.
void RunQuiz();

}  // namespace quiz
