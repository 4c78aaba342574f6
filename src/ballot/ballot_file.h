// The ballot file: the save dialog over the ballot page, and the writer that
// turns the page into a text file of one CR LF line per page row.
#pragma once

#include <string>
#include <string_view>

namespace ballot {

constexpr std::string_view kDefaultBallotFileName = "VOTING.ZUL";
constexpr size_t kMaxNameLength = 12;

// The save dialog on screen rows 12 to 14; the ballot ends after it.
void SaveBallot();

// Writes the page, its dialog rows from the save area, to `name` in the
// current directory; true when every step succeeded. An earlier file of
// that name is replaced only by a complete new one.
bool WriteBallotFile(const std::string& name);

}  // namespace ballot
