// The reader quiz on the shipped page: answering by keys, the prompts,
// scoring, the review screens and the score box, and the scroll pacing.
#include "quiz/quiz.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "quiz/mark_page.h"
#include "quiz/quiz_page.h"
#include "screen/screen.h"
#include "support/key_snapshots.h"
#include "support/sim_pc.h"

namespace {

using quiz::QuizLayout;

constexpr char kAnswerKey[] = "BCBAAADCBD";  // the shipped page's CorrectChoice

// Keys from the start position: to question 1, then per question its letter
// ticked, or '-' to pass its four choices without a tick.
std::string Answers(const std::string& letters) {
  std::string keys = "Down";
  for (char c : letters) {
    if (c == '-') {
      keys += " Down Down Down Down";
      continue;
    }
    for (char k = 'A'; k < c; ++k) keys += " Down";
    keys += " Enter";
  }
  return keys;
}

// The script: after the fade-in, the answering keys, each once the scroll
// of the one before has ended (leaving the start position goes down 18
// rows, a tick at most 9); then one key on each review screen and on the
// score box, each pressed once its text is shown.
std::string Script(const std::string& keys, const std::string& given, bool scored) {
  std::string script = "wait 1500ms\n";
  bool at_start = true;
  for (size_t at = 0; at < keys.size();) {
    const size_t end = std::min(keys.find(' ', at), keys.size());
    const std::string key = keys.substr(at, end - at);
    const bool leaves_start = at_start && (key == "Down" || key == "Space" || key == "Enter");
    at_start = at_start && !leaves_start;
    script += "key " + key + (leaves_start ? "\nwait 1500ms\n" : "\nwait 700ms\n");
    at = end + 1;
  }
  if (!scored) return script;
  for (int q = 1; q <= 10; ++q) {
    if (given[static_cast<size_t>(q - 1)] != '.')
      script += "until \"You missed #" + std::to_string(q) + ":\" 5s\nkey Enter\n";
  }
  return script + "until \"You scored\" 5s\nkey Enter\n";
}

// A row of 80 cells of `c` in `attribute` with `text` in 0Ch from column 26.
std::vector<uint8_t> Row(uint8_t c, uint8_t attribute, const std::string& text = "") {
  std::vector<uint8_t> row;
  for (int i = 0; i < 80; ++i) {
    const bool in_text = i >= 25 && i < 25 + static_cast<int>(text.size());
    row.push_back(in_text ? static_cast<uint8_t>(text[static_cast<size_t>(i - 25)]) : c);
    row.push_back(in_text ? 0x0C : attribute);
  }
  return row;
}

std::vector<uint8_t> RuleRow() { return Row(0xC4, 0x07); }

void ExpectRow(const test::KeySnapshot& shot, int row, const std::vector<uint8_t>& expect,
               const std::string& where) {
  EXPECT_EQ(std::memcmp(shot.Row(row), expect.data(), 160), 0)
      << where << ", screen row " << row << ": \"" << shot.Text(row, 1, 80) << "\"";
}

// The review of question q with `given` ('-' for none).
void ExpectReview(const test::KeySnapshot& shot, int q, char given, const std::string& where) {
  const int h = QuizLayout.QuestionHeight[q];
  const std::string number = std::to_string(q) + (q < 10 ? ": " : ":");
  ExpectRow(shot, 6, RuleRow(), where);
  ExpectRow(shot, 7, Row(' ', 0x0C, "        You missed #" + number + "       "), where);
  ExpectRow(shot, 8, RuleRow(), where);
  // The question's first row on screen row 10.
  for (int c = 0; c < 80; ++c) {
    EXPECT_EQ(shot.Row(10)[2 * c], quiz::QuizPage[(QuizLayout.QuestionRow[q] - 1) * 160 + 2 * c]) << where;
  }
  ExpectRow(shot, 10 + h, RuleRow(), where);
  ExpectRow(shot, 11 + h,
            Row(' ', 0x0C,
                given == '-' ? "  You didn't give an answer. "
                             : std::string(" The answer you gave was \"") + given + "\"  "),
            where);
  ExpectRow(shot, 12 + h,
            Row(' ', 0x0C, std::string("  The correct answer was \"") + kAnswerKey[q - 1] + "\"  "), where);
  ExpectRow(shot, 13 + h, RuleRow(), where);
}

// The box of screen rows 11 to 15, columns 24 to 57.
void ExpectScoreBox(const test::KeySnapshot& shot, int score, const std::string& where) {
  const std::string edge(32, '\xC4');
  const std::string middle = "\xB3" + std::string(32, ' ') + "\xB3";
  const std::string score_text =
      "       You scored " + std::to_string(score) + "/10.      " + (score < 10 ? " " : "");
  const std::string rows[5] = {
      "\xDA" + edge + "\xBF",
      "\xB3 " + score_text + std::string(31 - score_text.size(), ' ') + "\xB3",
      middle,
      "\xB3 " + std::string("  Press a key to continue...  ") + " \xB3",
      "\xC0" + edge + "\xD9",
  };
  for (int r = 0; r < 5; ++r) { EXPECT_EQ(shot.Text(11 + r, 24, 34), rows[r]) << where << ", box row " << r; }
  // The texts in 0Ch, the extra space too; the rest of the box in 07h.
  const int text_end = 26 + static_cast<int>(score_text.size());
  for (int col = 24; col <= 57; ++col) {
    const bool text = col >= 26 && col < text_end;
    EXPECT_EQ(shot.Row(12)[(col - 1) * 2 + 1], text ? 0x0C : 0x07) << where << ", column " << col;
  }
}

// After the quiz, the page is as shipped but for the first cell, the bright
// mark cells and the ticks.
void ExpectPageRestored(const std::string& where) {
  const uint8_t* video = screen::VideoMemory();
  for (int i = 2; i < QuizLayout.PageRows * 160; ++i) {
    bool mark = false;
    for (int p = 1; p <= quiz::kMarkPositions; ++p) {
      mark |= i / 2 == (QuizLayout.MarkRow[p] - 1) * 80 + QuizLayout.MarkColumn[p] - 1;
    }
    if (!mark && video[i] != quiz::QuizPage[i]) {
      ADD_FAILURE() << where << ": page byte " << i << " not restored";
      return;
    }
  }
}

uint8_t MarkCharacter(int position) {
  return screen::VideoMemory()[((QuizLayout.MarkRow[position] - 1) * 80 + QuizLayout.MarkColumn[position] -
                                1) *
                               2];
}

class Quiz : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int q = 1; q <= 10; ++q) ASSERT_EQ(QuizLayout.CorrectChoice[q], kAnswerKey[q - 1] - 'A' + 1);
  }
};

TEST_F(Quiz, KeySequencesGiveTheirScoreReviewsAndLastScrollPosition) {
  const struct {
    const char* name;
    std::string keys;
    std::string given;  // per question: '.' right, '-' nothing ticked, else the letter given
    int score;          // -1: aborted, no score
    int top_row;
  } cases[] = {
      // Function and cursor keys do not answer a prompt; Esc declines it.
      {"nothing ticked", "F10 F1 Up Esc F10 Y", "----------", 0, 85},
      // Ticking question 10 raises the done prompt.
      {"ten right", Answers(kAnswerKey) + " Y", "..........", 10, 84},
      {"mixed", Answers("A-BACAD-BC") + " Y", "A-..C..-.C", 5, 85},
      // Up stays on the start position; Space and Enter leave it.
      {"second tick replaces a wrong one", "Up Space Enter Up Up Up Enter F10 Y", ".---------", 1, 85},
      {"second tick replaces a right one", "Down Down Enter Up Up Up Up Enter F10 Y", "A---------", 0, 85},
      // Down past the last choice raises the done prompt; N resumes there.
      {"down past the end", Answers("----------") + " N Enter y", "---------.", 1, 78},
      {"abort", "Down Enter Esc N Esc y", "", -1, 24},
  };
  for (const auto& c : cases) {
    test::SimPc pc;
    test::KeySnapshots snapshots;
    pc.Script(Script(c.keys, c.given, c.score >= 0));
    quiz::RunQuiz();
    EXPECT_EQ(quiz::page.TopRow, c.top_row) << c.name;

    std::vector<const test::KeySnapshot*> reviews, boxes;
    bool answering = true;
    for (const test::KeySnapshot& shot : snapshots.taken()) {
      if (shot.Text(7, 34, 12) == "You missed #") reviews.push_back(&shot);
      if (shot.Text(12, 33, 10) == "You scored") boxes.push_back(&shot);
      if (shot.Text(13, 30, 21) == " Are you done? (Y/N) " && (shot.scan == 0x15)) answering = false;
      if (answering) {
        EXPECT_EQ(shot.start_cell % 240, 0) << c.name << ": TopRow a multiple of 3 while answering";
        EXPECT_EQ(shot.row_scan, 0) << c.name;
      }
    }
    if (c.score < 0) {
      EXPECT_TRUE(reviews.empty() && boxes.empty()) << c.name;
      continue;
    }
    EXPECT_EQ(quiz::scores.Score, c.score) << c.name;
    size_t r = 0;
    for (int q = 1; q <= 10; ++q) {
      const char given = c.given[static_cast<size_t>(q - 1)];
      if (given == '.') continue;
      ASSERT_LT(r, reviews.size()) << c.name << ": no review of question " << q;
      ExpectReview(*reviews[r++], q, given, std::string(c.name) + ", review " + std::to_string(q));
    }
    EXPECT_EQ(r, reviews.size()) << c.name;
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    ExpectScoreBox(*boxes[0], c.score, c.name);
    ExpectPageRestored(c.name);
  }
}

TEST_F(Quiz, PromptsCoverThreeRowsAndGiveThemBack) {
  test::SimPc pc;
  test::KeySnapshots snapshots;
  // Down past the last choice: the done prompt, declined with N; Esc: the
  // abort prompt, declined with Esc; Down: the done prompt again, declined
  // with Esc; Esc, y: aborted.
  pc.Script(Script(Answers("----------") + " N Esc Esc Down Esc Esc y", "", false));
  quiz::RunQuiz();
  const auto& shots = snapshots.taken();
  ASSERT_EQ(shots.size(), 48u);
  const test::KeySnapshot& before = shots[40];       // the last Down
  const test::KeySnapshot& done = shots[41];         // N
  const test::KeySnapshot& after_done = shots[42];   // Esc
  const test::KeySnapshot& abort = shots[43];        // Esc
  const test::KeySnapshot& after_abort = shots[44];  // Down

  EXPECT_EQ(done.Text(12, 28, 25), "\xDA" + std::string(23, '\xC4') + "\xBF");
  EXPECT_EQ(done.Text(13, 28, 25), "\xB3  Are you done? (Y/N)  \xB3");
  EXPECT_EQ(done.Text(14, 28, 25), "\xC0" + std::string(23, '\xC4') + "\xD9");
  EXPECT_EQ(done.Row(13)[(28 - 1) * 2 + 1], 0x07);
  EXPECT_EQ(done.Row(13)[(30 - 1) * 2 + 1], 0x0C);
  EXPECT_EQ(done.cursor_row, 199);  // parked
  EXPECT_EQ(abort.Text(13, 24, 33), "\xB3  Do you want to abort? (Y/N)  \xB3");

  // Declining gives back the covered rows, and the cursor sits on the last
  // mark cell again.
  for (const test::KeySnapshot* shot : {&after_done, &after_abort}) {
    EXPECT_EQ(std::memcmp(shot->text.data(), before.text.data(), quiz::kPromptSaveOffset), 0);
    EXPECT_EQ(shot->cursor_row, QuizLayout.MarkRow[40] - 1);
    EXPECT_EQ(shot->cursor_col, QuizLayout.MarkColumn[40] - 1);
  }
}

TEST_F(Quiz, NoTickOutlivesAVisit) {
  test::SimPc pc;
  pc.Script(Script("Down Enter Enter Enter Esc Y", "", false));
  quiz::RunQuiz();
  EXPECT_EQ(MarkCharacter(9), quiz::kCheckMark);
  pc.Script(Script("Esc Y", "", false));
  quiz::RunQuiz();
  for (int p = 1; p <= quiz::kMarkPositions; ++p)
    EXPECT_NE(MarkCharacter(p), quiz::kCheckMark) << "position " << p;
}

TEST_F(Quiz, ScrollStepsArePacedByBlankingIntervals) {
  // Three rows while answering: 48 steps of 128 + 1 blanking intervals.
  test::SimPc pc;
  pc::WaitBlankingStart();
  int64_t start = pc::NowNs();
  quiz::ScrollIntoView(17);
  EXPECT_EQ(quiz::page.TopRow, 3);
  EXPECT_EQ(pc::CrtcStartCell(), 3 * 80);
  EXPECT_EQ(pc::CrtcRowScan(), 0);
  EXPECT_NEAR(static_cast<double>(pc::NowNs() - start), 48.0 * 129 * pc::kScanLineNs,
              static_cast<double>(pc::kScanLineNs));

  // One row in the review: 16 steps of 64 + 1.
  start = pc::NowNs();
  quiz::CentreRow(15);
  EXPECT_EQ(quiz::page.TopRow, 2);
  EXPECT_EQ(pc::CrtcStartCell(), 2 * 80);
  EXPECT_EQ(pc::CrtcRowScan(), 0);
  EXPECT_NEAR(static_cast<double>(pc::NowNs() - start), 16.0 * 65 * pc::kScanLineNs,
              static_cast<double>(pc::kScanLineNs));
}

}  // namespace
