// The save dialog: the name editor, the abort and overwrite questions, the
// error line; and the writer of the ballot file.
#include "ballot/ballot_file.h"

#include <cstring>

#include "ballot/ballot_page.h"
#include "pc/dos.h"
#include "pc/runtime.h"
#include "quiz/mark_page.h"
#include "screen/screen.h"

namespace ballot {
namespace {

using quiz::page;

constexpr int kDialogRow = 13;  // between rule lines on rows 12 and 14
constexpr int kNameColumn = 27;
constexpr std::string_view kNameBlanks = "____________";
// Besides A..Z and 0..9, the characters a name may hold.
constexpr std::string_view kNameSymbols = "!#$%&'()-._{}~";

bool NameCharacter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         kNameSymbols.find(static_cast<char>(c)) != std::string_view::npos;
}

void ClearDialogLine() {
  screen::FillCells(quiz::ScreenRow(kDialogRow), 80, quiz::kBorderAttribute << 8 | ' ');
}

void DialogText(int column, std::string_view text) {
  quiz::PutScreenText(column, kDialogRow, quiz::kPromptAttribute, text);
}

// Edits the file name from the default until Enter, or Esc on an empty name.
std::string EditName() {
  ClearDialogLine();
  DialogText(22, "Save              (Enter a file name)");
  std::string name(kDefaultBallotFileName);
  for (;;) {
    DialogText(kNameColumn, name + std::string(kNameBlanks.substr(name.size())));
    quiz::PlaceCursor(kNameColumn + static_cast<int>(name.size()), page.TopRow + kDialogRow);
    const uint8_t key = pc::UpperCase(pc::GetKey());
    if (key == 0) {
      pc::GetKey();
    } else if (key == 13) {
      return name;
    } else if (key == 8) {
      if (!name.empty()) name.pop_back();
    } else if (key == 27) {
      if (name.empty()) return name;
      name.clear();
    } else if (NameCharacter(key) && name.size() < kMaxNameLength) {
      name += static_cast<char>(key);
    }
  }
}

// A question on the dialog line, the cursor resting just behind it.
uint8_t Ask(int column, const std::string& question, std::string_view answers) {
  ClearDialogLine();
  DialogText(column, question);
  const int end = column + static_cast<int>(question.size());
  quiz::PutScreenText(end, kDialogRow, 0x00, " ");
  quiz::PlaceCursor(end, page.TopRow + kDialogRow);
  return quiz::ReadAnswer(answers);
}

bool FileExists(const std::string& name) {
  const auto handle = pc::dos::Open(name, pc::dos::Access::Read);
  if (!handle) return false;
  pc::dos::Close(*handle);
  return true;
}

// The character bytes of page row `row` (from 0) as the reader left them,
// trailing 0 and 32 bytes dropped, then CR LF. The dialog rows come from
// the save area, as they were before the dialog was drawn.
std::string BallotLine(int row) {
  constexpr int kRowBytes = screen::TextScreen::kRowBytes;
  const uint8_t* video = screen::VideoMemory();
  const int dialog_top = page.TopRow + 11;
  const uint8_t* cells = row >= dialog_top && row < dialog_top + 3
                             ? video + quiz::kPromptSaveOffset + (row - dialog_top) * kRowBytes
                             : video + row * kRowBytes;
  std::string line;
  for (int c = 0; c < 80; ++c) line += static_cast<char>(cells[2 * c]);
  while (!line.empty() && (line.back() == 0 || line.back() == ' ')) line.pop_back();
  return line + "\r\n";
}

}  // namespace

bool WriteBallotFile(const std::string& name) {
  // The page goes to a new file beside the old one, which it replaces only
  // once every line is on the disk.
  std::string temp;
  const auto handle = pc::dos::CreateTemp("", temp);
  if (!handle) return false;
  bool written = true;
  for (int row = 0; row < BallotLayout.PageRows && written; ++row) {
    const std::string line = BallotLine(row);
    written = pc::dos::Write(*handle, line.data(), static_cast<uint16_t>(line.size())) == line.size();
  }
  written = written && pc::dos::Commit(*handle);
  written = pc::dos::Close(*handle) && written;
  written = written && pc::dos::Replace(temp, name);
  if (!written) pc::dos::Delete(temp);
  return written;
}

void SaveBallot() {
  quiz::SaveScreenRows(12, 3, quiz::kPromptSaveOffset);
  quiz::RuleLine(12);
  quiz::RuleLine(14);
  for (;;) {
    const std::string name = EditName();
    if (name.empty()) {
      if (Ask(35, "Abort? [Y/N]", "YN") == 'Y') return;
      quiz::ParkCursor();
      continue;
    }
    if (FileExists(name)) {
      const int column = 40 - (static_cast<int>(name.size()) + 18) / 2;
      const uint8_t answer = Ask(column, "Overwrite " + name + "? [Y/N/Abort]", "ANY");
      if (answer == 'A') return;
      if (answer == 'N') {
        quiz::ParkCursor();
        continue;
      }
    }
    if (!WriteBallotFile(name)) {
      ClearDialogLine();
      DialogText(35, "I/O Error !");
      quiz::ParkCursor();
      quiz::WaitForKey();
    }
    quiz::RestoreScreenRows(12, 3, quiz::kPromptSaveOffset);
    return;
  }
}

}  // namespace ballot
