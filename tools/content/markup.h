// The article markup: paragraphs word-wrapped into 80-column lines of cells
// with colours, headings, lists, listings, included art, and the markers of
// weekly-section days and of quiz and ballot pages.
//
//   # Heading              ## Sub-heading           - list item
//   | listing line, kept as written                 > quotation
//   *emphasis* inside running text (\* for a star)
//   @art FILE   @banner TEXT   @center TEXT   @right TEXT   @rule [=]   @blank [N]
//   @colour NAME XX   @margin LEFT WIDTH   @row N   @lines N
//   @day "LABEL"                                    (weekly sections)
//   @question LETTER   @choice TEXT   @questions-end  (quiz page)
//   @group   @box TEXT                              (ballot page)
//   @# NOTE                                         (a note to the maker, never shown)
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ansi.h"
#include "diagnostics.h"

namespace content {

struct Day {
  std::string label;
  int first_line = 0;  // line index of the day's first line
  int source_line = 0;
};

struct Question {
  int row = 0;                   // 1-based page row of its first line
  int correct = 0;               // 1..4, 0 when the letter was missing
  std::vector<int> choice_rows;  // 1-based page rows
  int source_line = 0;
};

struct Markup {
  CellRows cells;
  std::vector<Day> days;
  std::vector<Question> questions;
  int questions_end = 0;                     // 1-based row after the last question, 0 if not given
  std::vector<std::vector<int>> box_groups;  // 1-based page rows of ballot boxes
  int last_source_line = 0;
};

struct MarkupOptions {
  bool status_line = true;  // the block starts with a blank line for the viewer's status
  int max_lines = 1 << 16;
};

// Reads an included file (relative to the markup file); nullopt if it cannot.
using FileLoader = std::function<std::optional<std::string>(const std::string& name)>;

Markup ParseMarkup(const std::string& text, const std::string& file, const MarkupOptions& options,
                   const FileLoader& load, Diagnostics& diagnostics);

// The mark cell of quiz choices and ballot boxes: column 7, between brackets.
constexpr int kMarkColumn = 7;

}  // namespace content
