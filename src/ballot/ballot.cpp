// The ballot form: ticking boxes group by group, and the menu over the form.
#include "ballot/ballot.h"

#include "ballot/ballot_file.h"
#include "pc/runtime.h"
#include "pc/scan_codes.h"
#include "quiz/mark_page.h"

namespace ballot {
namespace {

using quiz::page;

const VoteGroup& GroupOf(int position) {
  for (const VoteGroup& group : VoteGroups) {
    if (position <= group.Last) return group;
  }
  return VoteGroups[4];
}

int GroupFirst(int position) { return GroupOf(position).First; }
int GroupLast(int position) { return GroupOf(position).Last; }

quiz::MarkPage BallotForm() {
  return {.Page = BallotPage,
          .PageRows = BallotLayout.PageRows,
          .MarkColumn = BallotLayout.MarkColumn,
          .MarkRow = BallotLayout.MarkRow,
          .Marks = kBoxCount,
          .GroupFirst = GroupFirst,
          .GroupLast = GroupLast,
          .F10MeansDone = false};
}

// Esc, or the scan code of F8 or F10.
uint8_t ReadMenuKey() {
  for (;;) {
    const uint8_t key = pc::GetKey();
    if (key == 27) return key;
    if (key != 0) continue;
    const uint8_t scan = pc::GetKey();
    if (scan == pc::kScanF8 || scan == pc::kScanF10) return scan;
  }
}

// The menu over screen rows 12 to 14; false when the ballot ends.
bool Menu() {
  quiz::SaveScreenRows(12, 3, quiz::kPromptSaveOffset);
  quiz::DrawBox(24, 12, 32, 1);
  quiz::PutScreenText(26, 13, quiz::kPromptAttribute, "F8-Save  F10-Abort  Esc-Resume");
  quiz::ParkCursor();
  const uint8_t key = ReadMenuKey();
  if (key == pc::kScanF10) return false;
  quiz::RestoreScreenRows(12, 3, quiz::kPromptSaveOffset);
  quiz::PlaceCursor(BallotLayout.MarkColumn[page.Position], BallotLayout.MarkRow[page.Position]);
  if (key == 27) return true;
  SaveBallot();
  return false;
}

}  // namespace

void RunBallot() {
  const quiz::MarkPage form = BallotForm();
  quiz::OpenPage(form);
  quiz::RunPage(form, Menu);
}

}  // namespace ballot
