// Text search in an article: the prompt, the line input, and the walk through
// the hits, each shown on a screen of its own with the day it belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "content/content_tables.h"

namespace viewer {

constexpr uint8_t kSearchMaxLength = 71;  // "Search: " and the text fill 79 columns

// Results of SearchArticle.
constexpr uint8_t kNoHit = 0x00;          // nothing shown (no hit, or no text)
constexpr uint8_t kPastLastHit = 0xFF;    // hits shown, N pressed on the last
constexpr uint8_t kSearchAborted = 0x1B;  // Esc pressed at a hit

// Reads keys until Enter, or Esc on an empty line, echoing at the text cursor;
// at most max_length characters, upper-cased.
std::string ReadLine(uint8_t max_length);

// Draws the search prompt over window rows row..row+2 (0-based) and reads the
// text with the cursor on; empty when the reader typed nothing or cancelled.
std::string AskSearchText(int row);

// Shows every hit of text in size bytes of article cells, at most one per
// line, each with the label of its day from `days` (8 entries), until N on
// the last hit or Esc. The article is not changed.
uint8_t SearchArticle(std::string_view text, const uint8_t* buffer, uint16_t size,
                      const content::DayEntry* days);

// S in the viewer: the prompt at the view's rows 11..13, the search, and the
// view rebuilt.
void SearchView();

}  // namespace viewer
