// `shots DIR`: every screen of an issue rendered through zulander-sim (each
// menu, each article's first and last screen, the diary weeks, the quiz, the
// ballot, the title picture at three moments and the closing picture), and one
// HTML page that shows them all.
#pragma once

#include <string>

#include "content_set.h"

namespace kit {

// The script that walks the issue: it opens and leaves every item of every
// menu, scrolls every article to its end, answers the quiz rightly and saves
// a ballot, taking a shot of each screen. `shots` receives the shots' names
// in order.
std::string WalkScript(const content::ContentSet& set, std::vector<std::string>& shots);

int Shots(const std::string& dir, const content::Inputs& inputs, const std::string& out);

}  // namespace kit
