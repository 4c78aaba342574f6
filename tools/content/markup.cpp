// Article markup reader and word-wrapper.
#include "markup.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "charset.h"
#include "charset/cp437.h"

namespace content {
namespace {

// One screen cell: a code page 437 character and its colour attribute byte.
struct Cell {
  uint8_t ch;
  uint8_t attr;
};
using Line = std::array<Cell, kColumns>;

// Code page 437 byte values of the drawing characters; the comments show the glyphs.
constexpr uint8_t kRuleChar = 0xC4;        // ─
constexpr uint8_t kDoubleRuleChar = 0xCD;  // ═
constexpr uint8_t kBulletChar = 0xFE;      // ■

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Only spaces and tabs are removed, and a line of nothing else becomes "".
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Turns one markup text into cell rows. Run is meant to be called once, because it moves the
// collected days, questions and groups out. The styles map gives each named role its attribute;
// @colour changes it for every line emitted afterwards.
class Writer {
 public:
  Writer(const std::string& file, const MarkupOptions& options, const FileLoader& load,
         Diagnostics& diagnostics)
      : file_(file), options_(options), load_(load), d_(diagnostics) {
    styles_ = {{"text", 0x07},  {"emph", 0x0F}, {"head", 0x0E},   {"sub", 0x0B},
               {"code", 0x0A},  {"rule", 0x08}, {"quote", 0x03},  {"bullet", 0x0B},
               {"blank", 0x07}, {"box", 0x07},  {"letter", 0x0B}, {"banner", 0x1F}};
  }

  // Splits on '\n' and drops a trailing '\r'. For example "a\nb\n" gives "a", "b" and a final "",
  // and that last empty line is popped, so a final newline adds no blank row.
  Markup Run(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string l = text.substr(start, end - start);
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(l);
      start = end + 1;
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();

    // With a status line, output row 0 is always blank.
    if (options_.status_line) EmitBlank();
    // The tests run in order, so "@#" is caught before "@" and "## " before "# ". A plain line
    // after a bullet or quote continues that paragraph, joined with a single space.
    for (size_t i = 0; i < lines.size(); ++i) {
      line_ = static_cast<int>(i) + 1;
      const std::string& l = lines[i];
      if (StartsWith(l, "@#")) continue;  // a note to the maker, never shown
      if (Trim(l).empty()) {
        FlushParagraph();
        EmitBlank();
        continue;
      }
      if (StartsWith(l, "@")) {
        FlushParagraph();
        Directive(l);
        continue;
      }
      if (StartsWith(l, "|")) {
        FlushParagraph();
        Verbatim(l.size() > 1 && l[1] == ' ' ? l.substr(2) : l.substr(1));
        continue;
      }
      if (StartsWith(l, "## ")) {
        FlushParagraph();
        Heading(l.substr(3), false);
        continue;
      }
      if (StartsWith(l, "# ")) {
        FlushParagraph();
        Heading(l.substr(2), true);
        continue;
      }
      if (StartsWith(l, "- ")) {
        FlushParagraph();
        StartParagraph(Kind::kBullet, l.substr(2));
        continue;
      }
      if (StartsWith(l, "> ")) {
        FlushParagraph();
        StartParagraph(Kind::kQuote, l.substr(2));
        continue;
      }
      if (para_kind_ == Kind::kNone) StartParagraph(Kind::kText, l);
      else para_text_.append(" ").append(Trim(l));
    }
    // Errors found after the loop are reported against the last source line.
    line_ = static_cast<int>(lines.size());
    FlushParagraph();
    // @lines N pads the output with blank rows up to exactly N, or reports an error when the text
    // already runs past N.
    if (lines_wanted_ > 0) {
      if (static_cast<int>(out_.size()) > lines_wanted_) {
        d_.Error(file_, lines_wanted_line_,
                 "text runs to " + std::to_string(out_.size()) + " lines, more than the " +
                     std::to_string(lines_wanted_) + " asked for");
      }
      while (static_cast<int>(out_.size()) < lines_wanted_) EmitBlank();
    }
    if (static_cast<int>(out_.size()) > options_.max_lines) {
      d_.Error(file_, line_,
               "text runs to " + std::to_string(out_.size()) + " lines, more than " +
                   std::to_string(options_.max_lines));
    }
    Markup m;
    // The rows are laid out row-major, two bytes per cell, in the same layout Preview reads back.
    m.cells.bytes.reserve(out_.size() * kRowBytes);
    for (const Line& ln : out_) {
      for (const Cell& c : ln) {
        m.cells.bytes.push_back(c.ch);
        m.cells.bytes.push_back(c.attr);
      }
    }
    m.days = std::move(days_);
    m.questions = std::move(questions_);
    m.questions_end = questions_end_;
    m.box_groups = std::move(groups_);
    m.last_source_line = line_;
    return m;
  }

 private:
  enum class Kind { kNone, kText, kBullet, kQuote };

  // Uses the "blank" style current at the time, so @colour blank changes the background of later
  // padding.
  Line BlankLine() const {
    Line l;
    l.fill({' ', styles_.at("blank")});
    return l;
  }
  void EmitBlank() { out_.push_back(BlankLine()); }
  // The 1-based page row the next emitted line will take: with 3 lines already out, Row() is 4.
  int Row() const { return static_cast<int>(out_.size()) + 1; }

  // Text with *emphasis*, converted to code page 437.
  std::vector<Cell> Styled(const std::string& text, uint8_t attr, bool inline_markup = true) {
    // A '*' switches emphasis and is not emitted, and "\*" gives a literal star. Characters that
    // code page 437 lacks, and control characters, are reported and dropped, so the line is still
    // built.
    std::vector<Cell> cells;
    auto decoded = cp437::DecodeUtf8(text);
    if (!decoded) {
      d_.Error(file_, line_, "text is not valid UTF-8");
      return cells;
    }
    bool emph = false;
    const std::u32string& s = *decoded;
    for (size_t i = 0; i < s.size(); ++i) {
      char32_t c = s[i];
      if (inline_markup && c == '\\' && i + 1 < s.size() && s[i + 1] == '*') {
        c = '*';
        ++i;
      } else if (inline_markup && c == '*') {
        emph = !emph;
        continue;
      }
      auto b = UnicodeToCp437(c);
      // c < 32 rejects control characters, tabs included, even when a code page 437 byte exists
      // for them.
      if (!b || c < 32) {
        char buf[64];
        snprintf(buf, sizeof buf, "character U+%04X is not in code page 437", static_cast<unsigned>(c));
        d_.Error(file_, line_, buf);
        continue;
      }
      cells.push_back({*b, emph ? styles_.at("emph") : attr});
    }
    if (emph) d_.Error(file_, line_, "emphasis opened with '*' is not closed");
    return cells;
  }

  // Cells that fall outside the 80 columns are skipped, so over-long content is clipped rather
  // than wrapped.
  void Place(Line& l, int col, const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
      if (col >= 0 && col < kColumns) l[col] = c;
      ++col;
    }
  }

  // A line that is too wide is reported but still emitted, clipped to 80 columns.
  void EmitCells(int col, const std::vector<Cell>& cells) {
    if (col + static_cast<int>(cells.size()) > kColumns) {
      d_.Error(file_, line_,
               "line is " + std::to_string(col + cells.size()) + " columns wide, wider than 80");
    }
    Line l = BlankLine();
    Place(l, col, cells);
    out_.push_back(l);
  }

  // Words are split at space cells, so runs of spaces collapse. The prefix goes only on the first
  // line, and every line's text is indented by its width. For example, a bullet with width 72 has
  // a 3-cell prefix and 69 cells of text per line.
  void Wrap(const std::vector<Cell>& cells, int left, int width, const std::vector<Cell>& first_prefix,
            uint8_t space_attr) {
    std::vector<std::vector<Cell>> words;
    std::vector<Cell> word;
    for (const Cell& c : cells) {
      if (c.ch == ' ') {
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
      } else {
        word.push_back(c);
      }
    }
    if (!word.empty()) words.push_back(std::move(word));
    int indent = static_cast<int>(first_prefix.size());
    int avail = width - indent;
    if (avail < 10) {
      d_.Error(file_, line_, "margin leaves no room for text");
      return;
    }
    std::vector<Cell> current;
    bool first = true;
    auto flush = [&] {
      Line l = BlankLine();
      if (first) Place(l, left, first_prefix);
      Place(l, left + indent, current);
      out_.push_back(l);
      current.clear();
      first = false;
    };
    for (auto& w : words) {
      // A word longer than a line is cut into pieces of avail cells, each on its own line. With
      // avail 69, a 150-cell word gives 69 and 69, and its last 12 cells may share a line with the
      // next word.
      while (static_cast<int>(w.size()) > avail) {  // a word longer than a line is cut
        if (!current.empty()) flush();
        current.assign(w.begin(), w.begin() + avail);
        w.erase(w.begin(), w.begin() + avail);
        flush();
      }
      // need counts the separating space only when the line already holds a word.
      int need = static_cast<int>(current.size()) + (current.empty() ? 0 : 1) + static_cast<int>(w.size());
      if (need > avail) flush();
      if (!current.empty()) current.push_back({' ', space_attr});
      current.insert(current.end(), w.begin(), w.end());
    }
    // Testing first makes an empty paragraph still emit one line, so "- " alone shows a bullet.
    if (!current.empty() || first) flush();
  }

  // The source line is kept so that errors in a paragraph of several lines point at its first
  // line.
  void StartParagraph(Kind kind, const std::string& text) {
    para_kind_ = kind;
    para_text_ = Trim(text);
    para_line_ = line_;
  }

  // line_ is switched to the paragraph's first line while the paragraph is wrapped and then
  // restored, so errors from Styled and Wrap name that line.
  void FlushParagraph() {
    if (para_kind_ == Kind::kNone) return;
    int saved = line_;
    line_ = para_line_;
    switch (para_kind_) {
      case Kind::kText:
        Wrap(Styled(para_text_, styles_.at("text")), margin_, width_, {}, styles_.at("text"));
        break;
      case Kind::kBullet:
        Wrap(Styled(para_text_, styles_.at("text")), margin_, width_,
             {{' ', styles_.at("text")}, {kBulletChar, styles_.at("bullet")}, {' ', styles_.at("text")}},
             styles_.at("text"));
        break;
      case Kind::kQuote:
        // A quote is indented 4 columns on each side: with margin 4 and width 72 it wraps into
        // columns 8 to 71.
        Wrap(Styled(para_text_, styles_.at("quote")), margin_ + 4, width_ - 8, {}, styles_.at("quote"));
        break;
      case Kind::kNone: break;
    }
    line_ = saved;
    para_kind_ = Kind::kNone;
    para_text_.clear();
  }

  // A "# " heading is underlined with a rule of exactly the heading's length; a "## " sub-heading
  // is not underlined.
  void Heading(const std::string& text, bool underline) {
    auto cells = Styled(Trim(text), styles_.at(underline ? "head" : "sub"));
    EmitCells(margin_, cells);
    if (underline) { EmitCells(margin_, std::vector<Cell>(cells.size(), {kRuleChar, styles_.at("rule")})); }
  }

  // Inline markup is off, so stars stay as written, but the characters must still be in code page
  // 437.
  void Verbatim(const std::string& text) { EmitCells(margin_, Styled(text, styles_.at("code"), false)); }

  // Base 0 accepts 0x hex and reads a leading 0 as octal, and the whole string must be used: "08"
  // stops after "0" and is refused. On an error it returns lo, so parsing continues with a value
  // in range.
  int Number(const std::string& s, int lo, int hi, const char* what) {
    try {
      size_t used = 0;
      int v = std::stoi(s, &used, 0);
      if (used == s.size() && v >= lo && v <= hi) return v;
    } catch (...) {}
    d_.Error(file_, line_,
             std::string(what) + " must be a number from " + std::to_string(lo) + " to " +
                 std::to_string(hi) + ", not '" + s + "'");
    return lo;
  }

  void Directive(const std::string& l) {
    // The name runs from after '@' to the first space. The rest is trimmed and split on spaces,
    // with empty fields skipped.
    std::string name = l.substr(1, l.find(' ') == std::string::npos ? std::string::npos : l.find(' ') - 1);
    std::string rest = l.find(' ') == std::string::npos ? "" : Trim(l.substr(l.find(' ') + 1));
    std::vector<std::string> args;
    for (size_t p = 0; p < rest.size();) {
      size_t q = rest.find(' ', p);
      if (q == std::string::npos) q = rest.size();
      if (q > p) args.push_back(rest.substr(p, q - p));
      p = q + 1;
    }
    // The whole rest of the line is the file name. The art's rows are copied as they are, all 80
    // columns, with no margin or style applied.
    if (name == "art") {
      if (rest.empty()) return d_.Error(file_, line_, "@art needs a file name");
      auto data = load_(rest);
      if (!data) return d_.Error(file_, line_, "cannot read art file '" + rest + "'");
      CellRows art = ParseAnsi(*data, rest, 200, d_);
      for (int r = 0; r < art.Rows(); ++r) {
        Line ln;
        for (int c = 0; c < kColumns; ++c) {
          size_t at = static_cast<size_t>(r) * kRowBytes + static_cast<size_t>(c) * 2;
          ln[c] = {art.bytes[at], art.bytes[at + 1]};
        }
        out_.push_back(ln);
      }
    } else if (name == "center" || name == "right") {
      auto cells = Styled(rest, styles_.at("text"));
      int w = static_cast<int>(cells.size());
      // Centring uses the full 80 columns; "right" aligns to the right edge of the text area. With
      // margin 4, width 72 and 10 cells, col is 66. A negative col is clamped to 0.
      int col = name == "center" ? (kColumns - w) / 2 : margin_ + width_ - w;
      EmitCells(std::max(0, col), cells);
    } else if (name == "banner") {
      auto cells = Styled(rest, styles_.at("banner"));
      Line bar;
      bar.fill({' ', styles_.at("banner")});
      // The bar fills all 80 columns in the banner style, with the text centred in it. A too-wide
      // banner is reported and clipped.
      Place(bar, std::max(0, (kColumns - static_cast<int>(cells.size())) / 2), cells);
      if (cells.size() > static_cast<size_t>(kColumns)) d_.Error(file_, line_, "banner is wider than 80");
      out_.push_back(bar);
    } else if (name == "rule") {
      // "=" gives a double rule; anything else gives a single rule as wide as the current text
      // width.
      uint8_t ch = rest == "=" ? kDoubleRuleChar : kRuleChar;
      EmitCells(margin_, std::vector<Cell>(width_, {ch, styles_.at("rule")}));
    } else if (name == "blank") {
      int n = args.empty() ? 1 : Number(args[0], 1, 1000, "@blank count");
      for (int i = 0; i < n; ++i) EmitBlank();
    } else if (name == "colour") {
      if (args.size() != 2 || !styles_.count(args[0])) {
        return d_.Error(file_, line_,
                        "@colour needs a style name (text, emph, head, sub, code, rule, "
                        "quote, bullet, blank, box, letter, banner) and a hex attribute");
      }
      // The attribute is written without "0x", because one is prefixed here: "1F" gives 31.
      styles_[args[0]] = static_cast<uint8_t>(Number("0x" + args[1], 0, 255, "attribute"));
    } else if (name == "margin") {
      if (args.size() != 2) return d_.Error(file_, line_, "@margin needs LEFT and WIDTH");
      int left = Number(args[0], 0, 60, "left margin");
      int width = Number(args[1], 20, 80, "width");
      // On an error the previous margin and width stay in force.
      if (left + width > kColumns) return d_.Error(file_, line_, "margin and width exceed 80 columns");
      margin_ = left;
      width_ = width;
    } else if (name == "row") {
      // Anything but one argument makes n 0, which always fails the check below. Otherwise blank
      // rows are added until the next line lands on row n.
      int n = args.size() == 1 ? Number(args[0], 1, options_.max_lines, "@row") : 0;
      if (Row() > n) {
        return d_.Error(file_, line_,
                        "@row " + std::to_string(n) + ": text already reaches row " + std::to_string(Row()));
      }
      while (Row() < n) EmitBlank();
    } else if (name == "lines") {
      // Anything but exactly one argument sets 0, which turns the line-count check off.
      lines_wanted_ = args.size() == 1 ? Number(args[0], 1, options_.max_lines, "@lines") : 0;
      lines_wanted_line_ = line_;
    } else if (name == "day") {
      if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') {
        return d_.Error(file_, line_, "@day needs a label in double quotes");
      }
      // first_line is a 0-based index into the output. The first day is moved to 0 so that it owns
      // the status row; any other text before it is an error.
      Day day{rest.substr(1, rest.size() - 2), static_cast<int>(out_.size()), line_};
      if (days_.empty()) {
        if (out_.size() > (options_.status_line ? 1u : 0u)) {
          d_.Error(file_, line_, "text before the first @day belongs to no day");
        }
        day.first_line = 0;
      }
      days_.push_back(day);
    } else if (name == "question") {
      Question q;
      q.row = Row();
      q.source_line = line_;
      if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'D') q.correct = rest[0] - 'A' + 1;
      else d_.Error(file_, line_, "@question needs the letter of the correct choice, A to D");
      questions_.push_back(q);
    } else if (name == "choice") {
      if (questions_.empty()) return d_.Error(file_, line_, "@choice outside a @question");
      auto& q = questions_.back();
      // The letter comes from how many choices the question already has. A fifth choice is
      // reported and shown with '?'.
      char letter = static_cast<char>('A' + q.choice_rows.size());
      if (q.choice_rows.size() >= 4) {
        d_.Error(file_, line_, "a question has at most four choices");
        letter = '?';
      }
      q.choice_rows.push_back(Row());
      // The box starts at kMarkColumn - 2, so with 0-based columns '[' is at 5, the empty mark
      // cell at 6 and ']' at 7.
      std::vector<Cell> cells = Box();
      cells.push_back({' ', styles_.at("text")});
      cells.push_back({static_cast<uint8_t>(letter), styles_.at("letter")});
      cells.push_back({'.', styles_.at("letter")});
      cells.push_back({' ', styles_.at("text")});
      auto text = Styled(rest, styles_.at("text"));
      cells.insert(cells.end(), text.begin(), text.end());
      EmitCells(kMarkColumn - 2, cells);
    } else if (name == "questions-end") {
      // Records the row that the next line would take, that is, the row after the last question.
      questions_end_ = Row();
    } else if (name == "group") {
      // Each @group opens a new list, and the rows of the @box lines that follow are added to the
      // latest one.
      groups_.emplace_back();
    } else if (name == "box") {
      if (groups_.empty()) return d_.Error(file_, line_, "@box outside a @group");
      groups_.back().push_back(Row());
      std::vector<Cell> cells = Box();
      cells.push_back({' ', styles_.at("text")});
      auto text = Styled(rest, styles_.at("text"));
      cells.insert(cells.end(), text.begin(), text.end());
      EmitCells(kMarkColumn - 2, cells);
    } else {
      d_.Error(file_, line_, "unknown directive '@" + name + "'");
    }
  }

  std::vector<Cell> Box() const {
    uint8_t a = styles_.at("box");
    return {{'[', a}, {' ', a}, {']', a}};
  }

  // Held by reference, so the Writer must not outlive the arguments it was built from; ParseMarkup
  // keeps it within one call.
  const std::string& file_;
  const MarkupOptions& options_;
  const FileLoader& load_;
  Diagnostics& d_;
  std::map<std::string, uint8_t> styles_;
  std::vector<Line> out_;
  // 1-based source line being read, used in error messages.
  int line_ = 0;
  // The defaults leave text in columns 4 to 75.
  int margin_ = 4;
  int width_ = 72;
  Kind para_kind_ = Kind::kNone;
  std::string para_text_;
  int para_line_ = 0;
  // 0 means @lines was not given.
  int lines_wanted_ = 0;
  int lines_wanted_line_ = 0;
  std::vector<Day> days_;
  std::vector<Question> questions_;
  int questions_end_ = 0;
  std::vector<std::vector<int>> groups_;
};

}  // namespace

Markup ParseMarkup(const std::string& text, const std::string& file, const MarkupOptions& options,
                   const FileLoader& load, Diagnostics& diagnostics) {
  Writer w(file, options, load, diagnostics);
  return w.Run(text);
}

}  // namespace content
