// The search across sections: one prompt, then each weekly section read from
// the content and searched in turn.
#include "shell/section_search.h"

#include <string>

#include "content/content_store.h"
#include "content/content_tables.h"
#include "content/menu_state.h"
#include "machine/system.h"
#include "viewer/search.h"

namespace shell {

namespace {

constexpr int kBandRow = 11;  // the band's upper line, 0-based (row 12 of the screen)

// Sections in calendar order: the tables are in the order of kinds 4..7,
// whose days run from the last week back to the first.
constexpr int kCalendarOrder[content::kSectionCount] = {3, 2, 1, 0};

}  // namespace

void SearchAllSections() {
  const std::string text = viewer::AskSearchText(kBandRow);
  if (text.empty()) {
    content::menu.FreshScreen = 0;
    return;
  }
  uint8_t* const buffer = machine::state.ScreenBuffer;
  for (int n = 0; n < content::kSectionCount; ++n) {
    const int s = kCalendarOrder[n];
    const uint16_t size = content::DayTable[s][content::kDayEntries - 1].Start;
    content::ReadBlock(content::SectionOffset[s], size, buffer);
    const uint8_t result = viewer::SearchArticle(text, buffer, size, content::DayTable[s]);
    const bool shown = result != viewer::kNoHit;
    content::menu.FreshScreen = n == 0 ? shown : (content::menu.FreshScreen != 0 || shown);
    if (result == viewer::kSearchAborted) return;
  }
}

}  // namespace shell
