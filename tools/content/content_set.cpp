// Builds a content set from its manifest and checks the rules of the tables.
#include "content_set.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <type_traits>

#include "ansi.h"
#include "assemble.h"
#include "content/content_checksum.h"
#include "content/content_key.h"
#include "issue_sections.h"
#include "markup.h"
#include "rad_reader.h"
#include "tune_compiler.h"

namespace content {
namespace {

const std::map<std::string, int> kKindWords = {
    {"submenu", kKindSubMenu},
    {"article", kKindArticle},
    {"plain", kKindPlainArticle},
    {"music", kKindMusic},
    {"section4", kKindFirstSection},
    {"section5", kKindFirstSection + 1},
    {"section6", kKindFirstSection + 2},
    {"section7", kKindLastSection},
    {"back", kKindBack},
    {"program", kKindProgram},
    {"search", kKindSearch},
    {"article+logo", kKindArticleAndLogo},
    {"ballot", kKindBallot},
    {"quiz", kKindQuiz},
};

bool ReadsBlock(int kind) {
  return kind == kKindArticle || kind == kKindPlainArticle || IsSectionKind(kind) || kind == kKindProgram ||
         kind == kKindArticleAndLogo;
}

constexpr size_t kDayLabelLength = 12;
constexpr int kBallotGroupSizes[5] = {4, 6, 4, 7, 7};
constexpr int kQuizSaveRow = 175;  // first page row of the quiz's save areas (from 0)

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Dir(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

struct ItemSource {
  int number = 0;
  int kind = 0;
  std::string file;
  int line = 0;
};

struct PictureSource {
  std::string file;
  int line = 0;
  bool quantise = false;
};

struct TuneSource {
  std::string file;
  int line = 0;
};

// A RAD file has no title: the first line of its description serves, else
// the file's name.
std::string RadTitle(const std::vector<uint8_t>& body, const std::string& path) {
  std::string title;
  if (!body.empty() && (body[0] & 0x80)) {
    for (size_t i = 1; i < body.size() && body[i] >= 0x20 && title.size() < 29; ++i) {
      title += static_cast<char>(body[i] < 0x7F ? body[i] : '?');
    }
  }
  while (!title.empty() && title.back() == ' ') title.pop_back();
  return title.empty() ? std::filesystem::path(path).stem().string().substr(0, 29) : title;
}

// Whether `path` lies inside the folder `root`, also once links are followed.
bool Inside(const std::string& root_path, const std::string& path_in) {
  namespace fs = std::filesystem;
  std::error_code e1, e2;
  const fs::path root = fs::weakly_canonical(root_path, e1);
  const fs::path path = fs::weakly_canonical(path_in, e2);
  if (e1 || e2) return false;
  const auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return r == root.end();
}

struct MenuSource {
  int number = -1;
  int line = 0;
  std::string screen;
  int first = 0, left_x = 0, left_w = 0, right_x = 0, right_w = 0;
  int left_count = 0, right_count = 0;
  bool have_first = false, have_left = false, have_right = false, have_columns = false;
  std::vector<ItemSource> items;
};

class Builder {
 public:
  Builder(const std::string& manifest, const Inputs& inputs, ContentSet& out, Diagnostics& d)
      : manifest_(manifest), dir_(Dir(manifest)), inputs_(inputs), out_(out), d_(d) {}

  bool Run() {
    auto text = ReadFile(manifest_);
    if (!text) {
      d_.Error(manifest_, 0, "cannot read the manifest");
      return false;
    }
    out_.source_files.push_back(manifest_);
    ParseManifest(*text);
    if (!d_.Ok()) return false;
    CheckMenus();
    for (auto& m : menus_) BuildMenu(m);
    CheckSections();
    BuildPages();
    LoadPicture(title_, out_.title);
    LoadPicture(closing_, out_.closing);
    LoadTunes();
    if (out_.blocks.size() + kPicturePixels + kPaletteBytes > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
      d_.Error(manifest_, 0, "the content region is larger than 2 GB");
    }
    return d_.Ok();
  }

 private:
  // --- the manifest ------------------------------------------------------

  void ParseManifest(const std::string& text) {
    std::istringstream in(text);
    std::string l;
    int line = 0;
    while (std::getline(in, l)) {
      ++line;
      if (auto hash = l.find('#'); hash != std::string::npos) l.erase(hash);
      std::istringstream words(l);
      std::vector<std::string> w;
      for (std::string s; words >> s;) w.push_back(s);
      if (w.empty()) continue;
      if (w[0] == "menu") {
        MenuLine(w, line);
      } else if (w[0] == "logo" || w[0] == "quiz" || w[0] == "ballot") {
        if (w.size() != 2) {
          d_.Error(manifest_, line, w[0] + " needs one source file");
          continue;
        }
        std::string& slot = w[0] == "logo" ? logo_ : w[0] == "quiz" ? quiz_ : ballot_;
        if (!slot.empty()) d_.Error(manifest_, line, "the " + w[0] + " page is given twice");
        slot = w[1];
        (w[0] == "logo" ? logo_line_ : w[0] == "quiz" ? quiz_line_ : ballot_line_) = line;
      } else if (w[0] == "title" || w[0] == "closing") {
        PictureLine(w, line);
      } else if (w[0] == "tune") {
        if (w.size() != 2) d_.Error(manifest_, line, "tune needs one source file");
        else if (tunes_.size() == music::kTuneCount) d_.Error(manifest_, line, "an issue has at most 11 tunes");
        else tunes_.push_back({w[1], line});
      } else if (std::isdigit(static_cast<unsigned char>(w[0][0]))) {
        ItemLine(w, line);
      } else {
        d_.Error(manifest_, line, "unknown line '" + w[0] + "'");
      }
    }
    if (logo_.empty()) d_.Error(manifest_, line, "no logo page given");
    if (quiz_.empty()) d_.Error(manifest_, line, "no quiz page given");
    if (ballot_.empty()) d_.Error(manifest_, line, "no ballot page given");
    if (title_.file.empty()) d_.Error(manifest_, line, "no title picture given");
    if (closing_.file.empty()) d_.Error(manifest_, line, "no closing picture given");
    if (tunes_.empty()) d_.Error(manifest_, line, "no tune given");
  }

  void PictureLine(const std::vector<std::string>& w, int line) {
    PictureSource& slot = w[0] == "title" ? title_ : closing_;
    if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "quantise")) {
      d_.Error(manifest_, line, w[0] + " needs one PNG file, then `quantise` if its colours may be reduced");
      return;
    }
    if (!slot.file.empty()) d_.Error(manifest_, line, "the " + w[0] + " picture is given twice");
    slot = {w[1], line, w.size() == 3};
  }

  std::optional<int> Int(const std::string& s) {
    if (s.empty() || s.size() > 6) return std::nullopt;
    for (char c : s)
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::stoi(s);
  }

  std::optional<std::pair<int, int>> Pair(const std::string& s, char sep) {
    auto at = s.find(sep);
    if (at == std::string::npos) return std::nullopt;
    auto a = Int(s.substr(0, at)), b = Int(s.substr(at + 1));
    if (!a || !b) return std::nullopt;
    return std::make_pair(*a, *b);
  }

  void MenuLine(const std::vector<std::string>& w, int line) {
    MenuSource m;
    m.line = line;
    auto number = w.size() > 1 ? Int(w[1]) : std::nullopt;
    if (!number || *number >= content::kMenuCount) {
      d_.Error(manifest_, line, "menu needs a number from 0 to 32");
      return;
    }
    m.number = *number;
    for (const auto& menu : menus_) {
      if (menu.number == m.number) d_.Error(manifest_, line, "menu " + w[1] + " is given twice");
    }
    for (size_t i = 2; i < w.size(); ++i) {
      auto eq = w[i].find('=');
      std::string key = w[i].substr(0, eq), value = eq == std::string::npos ? "" : w[i].substr(eq + 1);
      if (key == "screen") {
        m.screen = value;
      } else if (key == "first") {
        auto v = Int(value);
        if (!v) d_.Error(manifest_, line, "first= needs a row number");
        m.first = v.value_or(0);
        m.have_first = true;
      } else if (key == "left" || key == "right") {
        auto p = Pair(value, ':');
        if (!p) {
          d_.Error(manifest_, line, key + "= needs COLUMN:WIDTH");
          continue;
        }
        (key == "left" ? m.left_x : m.right_x) = p->first;
        (key == "left" ? m.left_w : m.right_w) = p->second;
        (key == "left" ? m.have_left : m.have_right) = true;
      } else if (key == "columns") {
        auto p = Pair(value, '+');
        auto single = Int(value);
        if (p) {
          m.left_count = p->first;
          m.right_count = p->second;
        } else if (single) {
          m.left_count = *single;
          m.right_count = 0;
        } else {
          d_.Error(manifest_, line, "columns= needs LEFT+RIGHT or a count");
          continue;
        }
        m.have_columns = true;
      } else {
        d_.Error(manifest_, line, "unknown menu setting '" + key + "'");
      }
    }
    if (m.screen.empty()) d_.Error(manifest_, line, "menu needs screen=FILE");
    if (!m.have_first) d_.Error(manifest_, line, "menu needs first=ROW");
    if (!m.have_left) d_.Error(manifest_, line, "menu needs left=COLUMN:WIDTH");
    if (!m.have_right) d_.Error(manifest_, line, "menu needs right=COLUMN:WIDTH");
    if (!m.have_columns) d_.Error(manifest_, line, "menu needs columns=LEFT+RIGHT or columns=COUNT");
    menus_.push_back(m);
  }

  void ItemLine(const std::vector<std::string>& w, int line) {
    if (menus_.empty()) {
      d_.Error(manifest_, line, "item before the first menu");
      return;
    }
    MenuSource& m = menus_.back();
    ItemSource item;
    item.line = line;
    auto number = Int(w[0]);
    int expected = static_cast<int>(m.items.size()) + 1;
    if (!number || *number != expected) {
      d_.Error(manifest_, line, "item numbers run 1, 2, 3... in order: expected " + std::to_string(expected));
    }
    item.number = expected;
    if (w.size() < 2 || !kKindWords.count(w[1])) {
      d_.Error(manifest_, line,
               "item needs a kind: submenu, article, plain, music, section4..section7, "
               "back, program, search, article+logo, ballot or quiz");
      return;
    }
    item.kind = kKindWords.at(w[1]);
    if (ReadsBlock(item.kind)) {
      if (w.size() != 3) d_.Error(manifest_, line, "a " + w[1] + " item needs one source file");
      else item.file = w[2];
    } else if (w.size() != 2) {
      d_.Error(manifest_, line, "a " + w[1] + " item has no source file");
    }
    m.items.push_back(item);
  }

  // --- rules between menus -------------------------------------------------

  const MenuSource* FindMenu(int number) const {
    for (const auto& m : menus_)
      if (m.number == number) return &m;
    return nullptr;
  }

  void CheckMenus() {
    if (!FindMenu(0)) d_.Error(manifest_, 1, "there is no menu 0 (the top menu)");
    std::set<int> reached = {0};
    for (const auto& m : menus_) {
      int n = m.left_count + m.right_count;
      if (m.left_count < 1) d_.Error(manifest_, m.line, "a menu needs at least one item in its left column");
      if (n > 32) d_.Error(manifest_, m.line, "a menu has at most 32 items, not " + std::to_string(n));
      if (static_cast<int>(m.items.size()) != n) {
        d_.Error(manifest_, m.line,
                 "columns=" + std::to_string(m.left_count) + "+" + std::to_string(m.right_count) +
                     " promise " + std::to_string(n) + " items, the menu lists " +
                     std::to_string(m.items.size()));
      }
      for (const auto& item : m.items) {
        if (item.kind != kKindSubMenu) continue;
        if (m.number != 0) {
          d_.Error(manifest_, item.line, "only the top menu opens sub-menus (menus are two levels deep)");
        } else if (!FindMenu(item.number)) {
          d_.Error(manifest_, item.line,
                   "item " + std::to_string(item.number) + " opens menu " + std::to_string(item.number) +
                       ", which is not given");
        }
        reached.insert(item.number);
      }
    }
    for (const auto& m : menus_) {
      if (!reached.count(m.number)) {
        d_.Error(manifest_, m.line,
                 "no item opens menu " + std::to_string(m.number) + " (item " + std::to_string(m.number) +
                     " of the top menu must be a sub-menu)");
      }
    }
  }

  // --- blocks --------------------------------------------------------------

  // The path of a source named in the manifest: "$input" or "$input/FILE"
  // from the command line, else a path inside the manifest's folder.
  std::string Resolve(const std::string& name) {
    if (!name.empty() && name[0] == '$') {
      const auto slash = name.find('/');
      auto it = inputs_.find(name.substr(1, slash == std::string::npos ? std::string::npos : slash - 1));
      if (it == inputs_.end()) return "";
      return slash == std::string::npos ? it->second : it->second + name.substr(slash);
    }
    const std::string path = dir_ + "/" + name;
    return !name.empty() && name[0] != '/' && Inside(dir_, path) ? path : "";
  }
  std::optional<std::string> Load(const std::string& name, int line) {
    std::string path = Resolve(name);
    if (path.empty()) {
      d_.Error(manifest_, line,
               name[0] == '$' ? "no input named '" + name + "' was given to the tool"
                              : "'" + name + "' is not inside the issue's folder");
      return std::nullopt;
    }
    auto data = ReadFile(path);
    if (!data) {
      d_.Error(manifest_, line, "cannot read '" + name + "'");
      return std::nullopt;
    }
    out_.source_files.push_back(path);
    return data;
  }

  int32_t Append(const std::vector<uint8_t>& bytes) {
    auto at = static_cast<int32_t>(out_.blocks.size());
    out_.blocks.insert(out_.blocks.end(), bytes.begin(), bytes.end());
    return at;
  }

  Markup LoadMarkup(const std::string& name, int line, const MarkupOptions& options) {
    auto text = Load(name, line);
    if (!text) return {};
    std::string path = Resolve(name);
    std::string base = Dir(path);
    FileLoader loader = [&](const std::string& inc) -> std::optional<std::string> {
      std::string p = base + "/" + inc;
      if (name[0] != '$' && (inc[0] == '/' || !Inside(dir_, p))) return std::nullopt;
      auto data = ReadFile(p);
      if (data) out_.source_files.push_back(p);
      return data;
    };
    return ParseMarkup(*text, path, options, loader, d_);
  }

  bool AreaBlank(const CellRows& screen, int row, int x, int w) const {
    for (int c = x; c < x + w; ++c) {
      uint8_t ch = screen.bytes[static_cast<size_t>(row - 1) * kRowBytes + static_cast<size_t>(c - 1) * 2];
      if (ch != 0 && ch != ' ' && ch != 255) return false;
    }
    return true;
  }

  void CheckArea(const MenuSource& m, const char* side, int x, int w) {
    if (x < 1 || w < 1 || x + w - 1 > kColumns) {
      d_.Error(manifest_, m.line,
               std::string(side) + " highlight area (column " + std::to_string(x) + ", width " +
                   std::to_string(w) + ") is off the 80-column screen");
    }
  }

  void BuildMenu(const MenuSource& m) {
    content::MenuRecord& rec = out_.menus[static_cast<size_t>(m.number)];
    auto data = Load(m.screen, m.line);
    CellRows screen;
    if (data) screen = ParseAnsi(*data, Resolve(m.screen), screen::TextScreen::kRows, d_);
    if (data && screen.Rows() == 0) d_.Error(Resolve(m.screen), 1, "the menu screen is empty");

    CheckArea(m, "left", m.left_x, m.left_w);
    CheckArea(m, "right", m.right_x, m.right_w);
    bool two = m.right_count > 0;
    if (two && m.left_x + m.left_w > m.right_x) {
      d_.Error(manifest_, m.line, "the left highlight area runs into the right one");
    }
    int last_row = m.first + std::max(m.left_count, m.right_count) - 1;
    if (m.first < 1 || last_row > screen.Rows()) {
      if (data) {
        d_.Error(manifest_, m.line,
                 "item rows " + std::to_string(m.first) + " to " + std::to_string(last_row) +
                     " are off the menu screen of " + std::to_string(screen.Rows()) + " rows");
      }
    } else if (data) {
      for (const auto& item : m.items) {
        bool right = item.number > m.left_count;
        int row = m.first + (right ? item.number - m.left_count : item.number) - 1;
        int x = right ? m.right_x : m.left_x, w = right ? m.right_w : m.left_w;
        if (AreaBlank(screen, row, x, w)) {
          d_.Error(manifest_, item.line,
                   "item " + std::to_string(item.number) + ": its highlight area (row " +
                       std::to_string(row) + ", columns " + std::to_string(x) + "-" +
                       std::to_string(x + w - 1) + ") shows no text on the screen");
        }
      }
    }

    rec.LeftCount = static_cast<uint8_t>(m.left_count);
    rec.RightCount = static_cast<uint8_t>(m.right_count);
    rec.FirstItemRow = static_cast<uint8_t>(m.first);
    rec.LeftX = static_cast<uint8_t>(m.left_x);
    rec.LeftWidth = static_cast<uint8_t>(m.left_w);
    rec.RightX = static_cast<uint8_t>(m.right_x);
    rec.RightWidth = static_cast<uint8_t>(m.right_w);
    rec.BlockOffset[0] = Append(screen.bytes);
    rec.BlockSize[0] = static_cast<int32_t>(screen.bytes.size());

    for (const auto& item : m.items) {
      if (item.number > 32) break;
      rec.ItemKind[item.number - 1] = static_cast<uint8_t>(item.kind);
      if (!ReadsBlock(item.kind) || item.file.empty()) continue;
      std::vector<uint8_t> block = ItemBlock(item);
      rec.BlockOffset[item.number] = Append(block);
      rec.BlockSize[item.number] = static_cast<int32_t>(block.size());
      if (IsSectionKind(item.kind)) {
        out_.section_offset[static_cast<size_t>(item.kind - kKindFirstSection)] =
            rec.BlockOffset[item.number];
      }
    }
  }

  std::vector<uint8_t> ItemBlock(const ItemSource& item) {
    std::string where = Resolve(item.file);
    if (item.kind == kKindProgram) {
      auto data = Load(item.file, item.line);
      if (!data) return {};
      if (where.size() > 4 && where.substr(where.size() - 4) == ".asm") {
        std::vector<uint8_t> program;
        const std::string refused = AssembleProgram(where, dir_, program);
        if (!refused.empty()) {
          d_.Error(manifest_, item.line, "'" + item.file + "': " + refused);
          return {};
        }
        data = std::string(program.begin(), program.end());
      }
      if (data->empty() || data->size() > static_cast<size_t>(kReadLimit)) {
        d_.Error(
            manifest_, item.line,
            "the embedded program has " + std::to_string(data->size()) + " bytes; it must have 1 to 64,000");
      }
      return {data->begin(), data->end()};
    }
    MarkupOptions options;
    Markup m = LoadMarkup(item.file, item.line, options);
    if (m.cells.bytes.empty() && !d_.Ok()) return {};
    if (!m.questions.empty() || !m.box_groups.empty()) {
      d_.Error(where, m.last_source_line, "quiz and ballot markers belong on the quiz and ballot pages");
    }
    bool section = IsSectionKind(item.kind);
    if (!section && !m.days.empty())
      d_.Error(where, m.days[0].source_line, "@day belongs in weekly sections");
    if (section) CheckDays(item, m, where);
    if (item.kind == kKindPlainArticle) {
      std::vector<uint8_t> plain;
      for (size_t i = 0; i < m.cells.bytes.size(); i += 2) plain.push_back(m.cells.bytes[i]);
      if (plain.size() > static_cast<size_t>(kMaxPlainBytes)) {
        d_.Error(where, m.last_source_line,
                 "a plain article has at most 32,000 bytes (400 lines); this one has " +
                     std::to_string(plain.size()));
      }
      return plain;
    }
    return m.cells.bytes;
  }

  void CheckDays(const ItemSource& item, const Markup& m, const std::string& where) {
    size_t s = static_cast<size_t>(item.kind - kKindFirstSection);
    auto size = static_cast<int>(m.cells.bytes.size());
    if (size > kReadLimit) {
      d_.Error(where, m.last_source_line,
               "a weekly section has at most 64,000 bytes (400 lines); this one has " + std::to_string(size));
    }
    if (m.days.size() != 7) {
      d_.Error(where, m.days.empty() ? 1 : m.days.back().source_line,
               "a weekly section has seven @day markers, not " + std::to_string(m.days.size()));
    }
    auto& table = out_.days[s];
    for (size_t k = 0; k < m.days.size() && k < 7; ++k) {
      const Day& day = m.days[k];
      if (day.label.empty() || day.label.size() > kDayLabelLength) {
        d_.Error(where, day.source_line,
                 "a day label has 1 to 12 characters, not " + std::to_string(day.label.size()));
      }
      if (k > 0 && day.first_line <= m.days[k - 1].first_line) {
        d_.Error(where, m.days[k - 1].source_line,
                 "the day \"" + m.days[k - 1].label + "\" has no line of text");
      }
      if (k == 6 && day.first_line * kRowBytes >= size) {
        d_.Error(where, day.source_line, "the day \"" + day.label + "\" has no line of text");
      }
      size_t len = std::min(day.label.size(), kDayLabelLength);
      table[k].Label[0] = static_cast<uint8_t>(len);
      std::memcpy(table[k].Label + 1, day.label.data(), len);
      table[k].Start = static_cast<uint16_t>(day.first_line * kRowBytes);
    }
    table[7] = {};
    table[7].Start = static_cast<uint16_t>(std::min(size, 65535));
  }

  void CheckSections() {
    int count[kSectionCount] = {};
    for (const auto& m : menus_)
      for (const auto& item : m.items)
        if (IsSectionKind(item.kind)) {
          if (++count[item.kind - kKindFirstSection] == 2) {
            d_.Error(manifest_, item.line,
                     "the weekly section of kind " + std::to_string(item.kind) + " is given twice");
          }
        }
    for (int k = 0; k < kSectionCount; ++k) {
      if (count[k] == 0) {
        const std::string kind = std::to_string(kKindFirstSection + k);
        d_.Error(manifest_, 1, "the weekly section of kind " + kind + " (section" + kind + ") is missing");
      }
    }
  }

  // --- pictures and tunes ---------------------------------------------------

  void LoadPicture(const PictureSource& source, Picture& picture) {
    auto data = Load(source.file, source.line);
    if (!data) return;
    const std::string refused = ReadPicture({data->begin(), data->end()}, source.quantise, picture);
    if (!refused.empty()) d_.Error(manifest_, source.line, "'" + source.file + "' " + refused);
  }

  void LoadTunes() {
    std::vector<tunes::CompiledTune> compiled;
    for (const TuneSource& source : tunes_) {
      auto data = Load(source.file, source.line);
      if (!data) continue;
      const std::string path = Resolve(source.file);
      tunes::CompiledTune tune;
      if (path.size() > 4 && path.substr(path.size() - 4) == ".rad") {
        tunes::RadTune rad = tunes::ReadRad({data->begin(), data->end()});
        for (const auto& fault : rad.faults) d_.ErrorAt(path, fault.offset, fault.message);
        for (const auto& note : rad.unplayed) d_.WarningAt(path, note.offset, note.message + " (the replay engine skips it)");
        tune.body = rad.body;
        tune.title = RadTitle(rad.body, path);
      } else {
        try {
          tune = tunes::CompileTune(*data, Dir(path));
        } catch (const std::exception& e) {
          // The compiler's messages start "line N: " when they have a line.
          const std::string what = e.what();
          int line = 0;
          size_t used = 0;
          if (what.rfind("line ", 0) == 0 && std::isdigit(static_cast<unsigned char>(what[5]))) {
            line = std::stoi(what.substr(5), &used);
            used += 7;
          }
          d_.Error(path, line, what.substr(std::min(used, what.size())));
        }
      }
      compiled.push_back(tune);
    }
    if (!d_.Ok() || compiled.empty()) return;
    try {
      tunes::TunePool pool = tunes::MakeTunePool(compiled);
      out_.tune_table = pool.rows;
      out_.tune_bodies = pool.bodies;
    } catch (const std::exception& e) {
      d_.Error(manifest_, tunes_.front().line, e.what());
    }
  }

  // --- built-in pages ------------------------------------------------------

  void BuildPages() {
    if (auto data = Load(logo_, logo_line_)) {
      CellRows art = ParseAnsi(*data, Resolve(logo_), 18, d_);
      if (art.Rows() != 18) {
        d_.Error(Resolve(logo_), 1,
                 "the logo art has 18 rows (the page's first line is kept blank), not " +
                     std::to_string(art.Rows()));
      }
      art.bytes.resize(18 * kRowBytes, 0);
      out_.logo_page.assign(kRowBytes, 0);
      for (size_t i = 1; i < static_cast<size_t>(kRowBytes); i += 2) out_.logo_page[i] = 7;
      out_.logo_page.insert(out_.logo_page.end(), art.bytes.begin(), art.bytes.end());
    }
    BuildQuiz();
    BuildBallot();
  }

  void BuildQuiz() {
    MarkupOptions options;
    options.status_line = false;
    Markup m = LoadMarkup(quiz_, quiz_line_, options);
    std::string where = Resolve(quiz_);
    if (!d_.Ok()) return;
    if (m.cells.Rows() != quiz::kQuizPageRows) {
      d_.Error(where, m.last_source_line,
               "the quiz page has " + std::to_string(quiz::kQuizPageRows) + " rows, not " +
                   std::to_string(m.cells.Rows()));
    }
    if (m.questions.size() != quiz::kQuestionCount) {
      d_.Error(where, m.last_source_line,
               "the quiz has ten questions, not " + std::to_string(m.questions.size()));
    }
    if (m.questions_end == 0) d_.Error(where, m.last_source_line, "@questions-end is missing");
    if (!m.days.empty() || !m.box_groups.empty()) {
      d_.Error(where, m.last_source_line, "@day, @group and @box do not belong on the quiz page");
    }
    auto& q = out_.quiz_layout;
    q.PageRows = static_cast<uint8_t>(quiz::kQuizPageRows);
    q.MarkColumn[0] = 1;
    q.MarkRow[0] = 1;
    for (size_t i = 0; i < m.questions.size() && i < quiz::kQuestionCount; ++i) {
      const Question& qu = m.questions[i];
      int next = i + 1 < m.questions.size() ? m.questions[i + 1].row : m.questions_end;
      int height = next - qu.row;
      if (qu.choice_rows.size() != quiz::kChoiceCount) {
        d_.Error(where, qu.source_line,
                 "a question has four choices, not " + std::to_string(qu.choice_rows.size()));
      }
      for (size_t k = 0; k < qu.choice_rows.size() && k < 4; ++k) {
        int row = qu.choice_rows[k];
        if (row >= qu.row + height) {
          d_.Error(where, qu.source_line, "a choice lies outside its question's rows");
        }
        q.MarkColumn[4 * i + k + 1] = static_cast<uint8_t>(kMarkColumn);
        q.MarkRow[4 * i + k + 1] = static_cast<uint8_t>(row);
      }
      if (qu.row + height - 1 > kQuizSaveRow) {
        d_.Error(where, qu.source_line, "the question reaches the page's save area below row 175");
      }
      q.CorrectChoice[i + 1] = static_cast<uint16_t>(qu.correct);
      q.QuestionRow[i + 1] = static_cast<uint16_t>(qu.row);
      q.QuestionHeight[i + 1] = static_cast<uint16_t>(std::max(height, 0));
    }
    m.cells.bytes.resize(static_cast<size_t>(quiz::kQuizPageRows) * kRowBytes, 0);
    out_.quiz_page = m.cells.bytes;
  }

  void BuildBallot() {
    MarkupOptions options;
    options.status_line = false;
    Markup m = LoadMarkup(ballot_, ballot_line_, options);
    std::string where = Resolve(ballot_);
    if (!d_.Ok()) return;
    if (m.cells.Rows() != ballot::kBallotPageRows) {
      d_.Error(where, m.last_source_line,
               "the ballot page has " + std::to_string(ballot::kBallotPageRows) + " rows, not " +
                   std::to_string(m.cells.Rows()));
    }
    if (!m.days.empty() || !m.questions.empty()) {
      d_.Error(where, m.last_source_line, "@day and @question do not belong on the ballot page");
    }
    bool shape = m.box_groups.size() == 5;
    for (size_t g = 0; shape && g < 5; ++g)
      shape = m.box_groups[g].size() == static_cast<size_t>(kBallotGroupSizes[g]);
    if (!shape) {
      d_.Error(where, m.last_source_line, "the ballot has five @group blocks of 4, 6, 4, 7 and 7 boxes");
      return;
    }
    auto& b = out_.ballot_layout;
    b.PageRows = static_cast<uint8_t>(ballot::kBallotPageRows);
    b.MarkColumn[0] = 1;
    b.MarkRow[0] = 1;
    int position = 1;
    for (const auto& group : m.box_groups) {
      for (int row : group) {
        b.MarkColumn[position] = static_cast<uint8_t>(kMarkColumn);
        b.MarkRow[position] = static_cast<uint8_t>(row);
        ++position;
      }
    }
    m.cells.bytes.resize(static_cast<size_t>(ballot::kBallotPageRows) * kRowBytes, 0);
    out_.ballot_page = m.cells.bytes;
  }

  std::string manifest_;
  std::string dir_;
  const Inputs& inputs_;
  ContentSet& out_;
  Diagnostics& d_;
  std::vector<MenuSource> menus_;
  std::string logo_, quiz_, ballot_;
  PictureSource title_, closing_;
  std::vector<TuneSource> tunes_;
  int logo_line_ = 0, quiz_line_ = 0, ballot_line_ = 0;
};

void Bytes(std::ostringstream& s, const uint8_t* data, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    s << static_cast<int>(data[i]) << (i + 1 < n ? "," : "");
    if (i % 32 == 31) s << "\n";
  }
}

// The tables are packed, so their members are copied out, never bound.
template <typename T>
std::string ListOf(const void* p, size_t n) {
  std::string s = "{";
  for (size_t i = 0; i < n; ++i) {
    T v;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + i * sizeof(T), sizeof(T));
    s += std::to_string(v) + (i + 1 < n ? ", " : "");
  }
  return s + "}";
}
#define LIST(member) \
  ListOf<std::remove_all_extents_t<decltype(member)>>(&(member), std::extent_v<decltype(member)>)

}  // namespace

bool BuildContentSet(const std::string& manifest_path, const Inputs& inputs, ContentSet& out,
                     Diagnostics& diagnostics) {
  out = ContentSet{};
  Builder b(manifest_path, inputs, out, diagnostics);
  return b.Run();
}

std::vector<uint8_t> MakeRegion(const ContentSet& set) {
  std::vector<uint8_t> region = set.blocks;
  for (auto& b : region) b ^= content::kContentKey;
  region.insert(region.end(), set.closing.pixels.begin(), set.closing.pixels.end());
  region.insert(region.end(), set.closing.palette.begin(), set.closing.palette.end());
  return region;
}

namespace {

template <typename T>
std::vector<uint8_t> BytesOf(const T* data, size_t count) {
  const auto* p = reinterpret_cast<const uint8_t*>(data);
  return {p, p + sizeof(T) * count};
}

}  // namespace

std::map<std::string, std::vector<uint8_t>> TableImages(const ContentSet& set, const std::vector<uint8_t>& region) {
  const auto length = static_cast<int32_t>(region.size());
  const uint32_t checksum = content::UpdateChecksum(0, region.data(), region.size());
  std::vector<uint8_t> tune_bodies = set.tune_bodies;
  tune_bodies.resize(music::kTuneBodyBytes, 0);
  return {
      {"ContentLength", BytesOf(&length, 1)},
      {"ContentChecksum", BytesOf(&checksum, 1)},
      {"MenuTable", BytesOf(set.menus.data(), set.menus.size())},
      {"SectionOffset", BytesOf(set.section_offset.data(), set.section_offset.size())},
      {"DayTable", BytesOf(set.days.data(), set.days.size())},
      {"LogoPage", set.logo_page},
      {"QuizPage", set.quiz_page},
      {"QuizLayout", BytesOf(&set.quiz_layout, 1)},
      {"BallotPage", set.ballot_page},
      {"BallotLayout", BytesOf(&set.ballot_layout, 1)},
      {"TuneTable", BytesOf(set.tune_table.data(), set.tune_table.size())},
      {"TuneBodies", tune_bodies},
      {"TitlePicture", set.title.pixels},
      {"TitlePalette", set.title.palette},
  };
}

std::string TablesSource(const ContentSet& set, const std::vector<uint8_t>& region) {
  std::ostringstream s;
  s << "// Generated by zul-content from the content sources. Do not edit.\n"
    << "#include \"content/content_tables.h\"\n\nnamespace content {\n\n"
    << SectionAttribute("ContentLength") << "const int32_t ContentLength = " << region.size() << ";\n"
    << SectionAttribute("ContentChecksum") << "const uint32_t ContentChecksum = "
    << content::UpdateChecksum(0, region.data(), region.size()) << "u;\n\n"
    << SectionAttribute("MenuTable") << "MenuRecord MenuTable[kMenuCount] = {\n";
  for (const auto& m : set.menus) {
    s << "  {" << int{m.LeftCount} << ", " << int{m.RightCount} << ", " << int{m.FirstItemRow} << ", "
      << int{m.LeftX} << ", " << int{m.LeftWidth} << ", " << int{m.RightX} << ", " << int{m.RightWidth}
      << ",\n   " << LIST(m.BlockOffset) << ",\n   " << LIST(m.BlockSize) << ",\n   {},\n   "
      << LIST(m.ItemKind) << ", 0},\n";
  }
  s << "};\n\n" << SectionAttribute("SectionOffset") << "int32_t SectionOffset[kSectionCount] = {";
  for (size_t i = 0; i < set.section_offset.size(); ++i) s << set.section_offset[i] << (i < 3 ? ", " : "");
  s << "};\n\n" << SectionAttribute("DayTable") << "DayEntry DayTable[kSectionCount][kDayEntries] = {\n";
  for (const auto& table : set.days) {
    s << "  {";
    for (const auto& e : table) s << "{" << LIST(e.Label) << ", " << e.Start << "}, ";
    s << "},\n";
  }
  s << "};\n\n}  // namespace content\n";
  return s.str();
}

std::string PagesSource(const ContentSet& set) {
  std::ostringstream s;
  s << "// Generated by zul-content from the content sources. Do not edit.\n"
    << "#include \"ballot/ballot_page.h\"\n#include \"quiz/quiz_page.h\"\n#include \"shell/logo_page.h\"\n\n"
    << "namespace shell {\n" << SectionAttribute("LogoPage") << "uint8_t LogoPage[kLogoPageBytes] = {\n";
  Bytes(s, set.logo_page.data(), set.logo_page.size());
  s << "};\n}  // namespace shell\n\nnamespace quiz {\n"
    << SectionAttribute("QuizPage") << "const uint8_t QuizPage[kQuizPageRows * screen::TextScreen::kRowBytes] = {\n";
  Bytes(s, set.quiz_page.data(), set.quiz_page.size());
  const auto& q = set.quiz_layout;
  s << "};\n" << SectionAttribute("QuizLayout") << "const QuizLayoutTable QuizLayout = {" << int{q.PageRows} << ",\n  " << LIST(q.MarkColumn)
    << ",\n  " << LIST(q.MarkRow) << ",\n  " << LIST(q.CorrectChoice) << ",\n  " << LIST(q.QuestionRow)
    << ",\n  " << LIST(q.QuestionHeight) << "};\n}  // namespace quiz\n\n"
    << "namespace ballot {\n" << SectionAttribute("BallotPage")
    << "const uint8_t BallotPage[kBallotPageRows * screen::TextScreen::kRowBytes] = {\n";
  Bytes(s, set.ballot_page.data(), set.ballot_page.size());
  const auto& b = set.ballot_layout;
  s << "};\n" << SectionAttribute("BallotLayout") << "const BallotLayoutTable BallotLayout = {" << int{b.PageRows} << ",\n  " << LIST(b.MarkColumn)
    << ",\n  " << LIST(b.MarkRow) << "};\n}  // namespace ballot\n";
  return s.str();
}

std::string MediaSource(const ContentSet& set) {
  std::ostringstream s;
  s << "// Generated by zul-content from the content sources. Do not edit.\n"
    << "#include \"machine/title_picture.h\"\n#include \"music/tune_table.h\"\n\n"
    << "namespace music {\n" << SectionAttribute("TuneTable") << "const TuneRow TuneTable[kTuneCount] = {\n";
  for (const music::TuneRow& row : set.tune_table) {
    s << "  {" << row.BodyOffset << ", " << row.BodySize << ", " << LIST(row.TuneTitle) << "},\n";
  }
  s << "};\n" << SectionAttribute("TuneBodies") << "const uint8_t TuneBodies[kTuneBodyBytes] = {\n";
  Bytes(s, set.tune_bodies.data(), set.tune_bodies.size());
  s << "};\n}  // namespace music\n\nnamespace machine {\n"
    << SectionAttribute("TitlePicture") << "const uint8_t TitlePicture[kPictureBytes] = {\n";
  Bytes(s, set.title.pixels.data(), set.title.pixels.size());
  s << "};\n" << SectionAttribute("TitlePalette") << "const uint8_t TitlePalette[kPaletteBytes] = {\n";
  Bytes(s, set.title.palette.data(), set.title.palette.size());
  s << "};\n}  // namespace machine\n";
  return s.str();
}

}  // namespace content
