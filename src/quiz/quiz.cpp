// The reader quiz: answering, the two prompts, scoring, the review of each
// missed question and the score box.
#include "quiz/quiz.h"

#include <string>

#include "quiz/mark_page.h"
#include "screen/screen.h"

namespace quiz {
namespace {

// Cell value for FillCells: the prompt attribute in the high byte and a space in the low byte,
// which FillCells writes first, so each cell becomes a blank in the prompt colour.
constexpr uint16_t kPromptSpace = kPromptAttribute << 8 | ' ';

// Positions run four to a question, so position 6 gives (5 / 4) * 4 + 1 = 5, and QuestionLast
// gives 8, the four choices of question 2; position 0 truncates to 1 and joins question 1.
int QuestionFirst(int position) { return (position - 1) / kChoiceCount * kChoiceCount + 1; }
int QuestionLast(int position) { return QuestionFirst(position) + kChoiceCount - 1; }

MarkPage QuizForm() {
  return {.Page = QuizPage,
          .PageRows = QuizLayout.PageRows,
          .MarkColumn = QuizLayout.MarkColumn,
          .MarkRow = QuizLayout.MarkRow,
          .Marks = kMarkPositions,
          .GroupFirst = QuestionFirst,
          .GroupLast = QuestionLast,
          .F10MeansDone = true};
}

bool Ticked(int question, int choice) {
  // Choice 2 of question 3 is position 10; the choice counts as ticked when the first byte of its
  // mark cell is the check mark.
  return MarkCell(QuizForm(), (question - 1) * kChoiceCount + choice)[0] == kCheckMark;
}

std::string Letter(int choice) { return std::string(1, static_cast<char>(64 + choice)); }

void ScoreAnswers() {
  scores = {};
  for (int q = 1; q <= kQuestionCount; ++q) {
    // The correct choice is tested first, so a question whose right box is ticked scores even if
    // other boxes are ticked too.
    if (Ticked(q, QuizLayout.CorrectChoice[q])) {
      ++scores.Score;
      scores.Right[q] = true;
      continue;
    }
    // Otherwise the lowest ticked choice is kept as the given answer; Given stays 0 when none is
    // ticked.
    for (int k = 1; k <= kChoiceCount && scores.Given[q] == 0; ++k) {
      if (Ticked(q, k)) scores.Given[q] = k;
    }
  }
}

// Question q again, centred, between rule lines, with the answer given and
// the correct one.
void ShowMissed(int q) {
  const int h = QuizLayout.QuestionHeight[q];
  PlaceCursor(1, QuizLayout.QuestionRow[q] + 3);
  CentreRow(QuizLayout.QuestionRow[q] + 3);
  // All 25 rows are saved before drawing and restored after the key, so the review leaves the page
  // as it was.
  SaveScreenRows(1, 25, kScreenSaveOffset);

  RuleLine(6);
  screen::FillCells(ScreenRow(7), 80, kPromptSpace);
  PutScreenText(26, 7, kPromptAttribute,
                "        You missed #" + std::to_string(q) + ":       " + (q < 10 ? " " : ""));
  RuleLine(8);

  // The lower block sits below the question's h rows: with h = 3 the rules are on rows 13 and 16,
  // and the two answer rows, cleared together as 160 cells, are 14 and 15.
  RuleLine(10 + h);
  screen::FillCells(ScreenRow(11 + h), 160, kPromptSpace);
  const int given = scores.Given[q];
  PutScreenText(
      26, 11 + h, kPromptAttribute,
      given == 0 ? "  You didn't give an answer. " : " The answer you gave was \"" + Letter(given) + "\"  ");
  PutScreenText(26, 12 + h, kPromptAttribute,
                "  The correct answer was \"" + Letter(QuizLayout.CorrectChoice[q]) + "\"  ");
  RuleLine(13 + h);

  ParkCursor();
  WaitForKey();
  RestoreScreenRows(1, 25, kScreenSaveOffset);
}

void ShowScore() {
  SaveScreenRows(11, 5, kBoxSaveOffset);
  DrawBox(24, 11, 32, 3);
  const std::string extra = scores.Score < 10 ? " " : "";
  PutScreenText(26, 12, kPromptAttribute,
                "       You scored " + std::to_string(scores.Score) + "/10.      " + extra);
  PutScreenText(26, 14, kPromptAttribute, "  Press a key to continue...  ");
  ParkCursor();
  WaitForKey();
  RestoreScreenRows(11, 5, kBoxSaveOffset);
}

// The done or the abort prompt; false when the quiz ends.
bool Prompt() {
  const bool done = page.DoneRequested;
  SaveScreenRows(12, 3, kPromptSaveOffset);
  if (done) {
    DrawBox(28, 12, 23, 1);
    PutScreenText(30, 13, kPromptAttribute, " Are you done? (Y/N) ");
  } else {
    DrawBox(24, 12, 31, 1);
    PutScreenText(26, 13, kPromptAttribute, " Do you want to abort? (Y/N) ");
  }
  ParkCursor();
  const uint8_t answer = ReadAnswer("YN\x1B");
  // An abort confirmed with Y ends the quiz at once, without restoring the saved rows or scoring.
  if (!done && answer == 'Y') return false;
  RestoreScreenRows(12, 3, kPromptSaveOffset);
  // N or Esc restores the rows and goes back to answering; only a confirmed done goes on to
  // scoring.
  if (answer != 'Y') return true;

  ScoreAnswers();
  for (int q = 1; q <= kQuestionCount; ++q) {
    if (!scores.Right[q]) ShowMissed(q);
  }
  ShowScore();
  return false;
}

}  // namespace

void RunQuiz() {
  const MarkPage form = QuizForm();
  OpenPage(form);
  scores = {};
  RunPage(form, Prompt);
}

}  // namespace quiz
