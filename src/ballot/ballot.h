// The reader ballot: 28 tick boxes in five vote groups on a tall scrolling
// page, with a small menu to save, abort or go on.
#pragma once

#include "ballot/ballot_page.h"

namespace ballot {

// The positions first..last of each group; one box of a group is ticked.
struct VoteGroup {
  int First;
  int Last;
};
constexpr VoteGroup VoteGroups[5] = {{1, 4}, {5, 10}, {11, 14}, {15, 21}, {22, 28}};

// Fills in the ballot; returns after F10 in the menu or after the save
// dialog. The caller has switched the cursor on; it fades out and loads the
// font afterwards.
void RunBallot();

}  // namespace ballot
