// A whole content set: the manifest that lists menus and items, the blocks
// built from their sources, the tables that index them and the built-in
// pages, with every rule the program relies on checked.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ballot/ballot_page.h"
#include "content/content_tables.h"
#include "diagnostics.h"
#include "music/tune_table.h"
#include "picture.h"
#include "quiz/quiz_page.h"
#include "shell/logo_page.h"

namespace content {

constexpr int kReadLimit = 64000;
constexpr int kMaxPlainBytes = 32000;

struct ContentSet {
  std::vector<uint8_t> blocks;  // plain bytes of every block, from offset 0
  std::array<content::MenuRecord, content::kMenuCount> menus{};
  std::array<int32_t, content::kSectionCount> section_offset{};
  std::array<std::array<content::DayEntry, content::kDayEntries>, content::kSectionCount> days{};
  std::vector<uint8_t> logo_page;
  std::vector<uint8_t> quiz_page;
  quiz::QuizLayoutTable quiz_layout{};
  std::vector<uint8_t> ballot_page;
  ballot::BallotLayoutTable ballot_layout{};
  Picture title;    // compiled into the program
  Picture closing;  // the region's tail
  std::vector<music::TuneRow> tune_table;
  std::vector<uint8_t> tune_bodies;
  std::vector<std::string> source_files;  // every file read, for the build's dependencies
};

// Named inputs ("$name" or "$name/FILE" in the manifest) map to paths given
// on the command line. Every other path stays inside the manifest's folder.
using Inputs = std::map<std::string, std::string>;

// Reads the manifest and everything it names. Returns false (with the errors
// in diagnostics) when any source breaks a rule.
bool BuildContentSet(const std::string& manifest_path, const Inputs& inputs, ContentSet& out,
                     Diagnostics& diagnostics);

// The region appended to the program: the blocks scrambled, then the closing
// picture and palette as they are.
std::vector<uint8_t> MakeRegion(const ContentSet& set);

// C++ sources of the tables, of the built-in pages, of the tunes and of the
// title picture.
std::string TablesSource(const ContentSet& set, const std::vector<uint8_t>& region);
std::string PagesSource(const ContentSet& set);
std::string MediaSource(const ContentSet& set);

// The same tables as the bytes of their ELF sections (issue_sections.h), by
// table name.
std::map<std::string, std::vector<uint8_t>> TableImages(const ContentSet& set, const std::vector<uint8_t>& region);

}  // namespace content
