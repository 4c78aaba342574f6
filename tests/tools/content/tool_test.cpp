// The content tool: ANSI art, the article markup, and the rules it keeps for
// a whole content set, each broken source reported as file:line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "ansi.h"
#include "content/content_key.h"
#include "content_set.h"
#include "fixture.h"
#include "markup.h"

namespace {

namespace fs = std::filesystem;
using content_test::FixtureFiles;
using content_test::Repeat;
using content_test::WriteFiles;

// Cell rows are 80 columns of two bytes, character then attribute, so 160 bytes a row: row 2,
// column 5 is byte 330, and its attribute is byte 331.
uint8_t Ch(const content::CellRows& c, int row, int col) { return c.bytes[row * 160 + col * 2]; }
uint8_t At(const content::CellRows& c, int row, int col) { return c.bytes[row * 160 + col * 2 + 1]; }

// Art is parsed under the name t.ans, which the expected messages start with, with at most 25
// rows.
content::CellRows Ansi(const std::string& text, content::Diagnostics& d) {
  return content::ParseAnsi(text, "t.ans", 25, d);
}

TEST(Ansi, ColoursCursorMovesAndWrapping) {
  content::Diagnostics d;
  // SGR colours in ANSI order map to the adapter's order; bold is the bright bit,
  // blink bit 7. A line of exactly 80 characters followed by CR LF is one row.
  auto c = Ansi("\x1b[1;31;44mA\x1b[0;5;32mB\x1b[0m\x1b[3CC\r\n" + std::string(80, 'x') +
                    "\r\ny\n"
                    "\x1b[5;10HZ\x1b[2AQ",
                d);
  // d.messages[0] is read only when the assertion fails, and then it holds the first error.
  ASSERT_TRUE(d.Ok()) << d.messages[0];
  EXPECT_EQ(Ch(c, 0, 0), 'A');
  // Attributes keep foreground in bits 0 to 3, background in bits 4 to 6 and blink in bit 7: 0x1C
  // is background 1 with foreground 8 + 4, and 0x82 is blink plus foreground 2.
  EXPECT_EQ(At(c, 0, 0), 0x1C);  // bright red on blue
  EXPECT_EQ(At(c, 0, 1), 0x82);  // blinking green on black
  // A is at column 0 and B at column 1, which leaves the cursor at 2, and moving three forward
  // gives 5.
  EXPECT_EQ(Ch(c, 0, 5), 'C');   // three columns forward
  EXPECT_EQ(Ch(c, 1, 79), 'x');
  // The 80 x's fill row 1, and the CR LF after them starts no further row, so y lands on row 2.
  EXPECT_EQ(Ch(c, 2, 0), 'y');
  // ESC[5;10H counts from 1, so row 5, column 10 is cell (4, 9). After Z the cursor is at column
  // 10, and two rows up puts Q at (2, 10).
  EXPECT_EQ(Ch(c, 4, 9), 'Z');
  EXPECT_EQ(Ch(c, 2, 10), 'Q');
  // The lowest row written is row 4, so there are five rows.
  EXPECT_EQ(c.Rows(), 5);
  // Row 3 is never written and holds a blank with attribute 0x07.
  EXPECT_EQ(Ch(c, 3, 0), ' ');
  EXPECT_EQ(At(c, 3, 0), 0x07);
}

TEST(Ansi, Utf8AndCodePage437GiveTheSameCells) {
  content::Diagnostics d;
  auto utf8 = Ansi("\u2554\u2550\u2557\u2591\u00e9\u221a", d);
  // Each UTF-8 character is taken as its code page 437 byte, so both inputs give the same cells;
  // one diagnostics object collects both runs.
  auto raw = Ansi("\xC9\xCD\xBB\xB0\x82\xFB", d);
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(utf8.bytes, raw.bytes);
  // A SAUCE record after the end-of-file mark is not art.
  auto sauce = Ansi(
      "ab\x1A"
      "SAUCE00 garbage \x1b[9z",
      d);
  // Everything after the 1Ah end-of-file byte is ignored, including an escape that would otherwise
  // be an error, so only "ab" remains, in one row.
  EXPECT_TRUE(d.Ok());
  EXPECT_EQ(sauce.Rows(), 1);
}

// The loader finds no file, so every @art fails; status_line decides whether row 0 is left for the
// viewer.
content::Markup Mark(const std::string& text, content::Diagnostics& d, bool status_line = true) {
  content::MarkupOptions options;
  options.status_line = status_line;
  content::FileLoader none = [](const std::string&) { return std::nullopt; };
  return content::ParseMarkup(text, "a.zt", options, none, d);
}

// Trailing spaces are cut. For an all-blank row, find_last_not_of gives npos, and npos + 1 wraps
// to 0, giving "".
std::string RowText(const content::CellRows& c, int row) {
  std::string s;
  for (int col = 0; col < 80; ++col) s += static_cast<char>(Ch(c, row, col));
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(Markup, WrapsParagraphsAtWordsWithColours) {
  content::Diagnostics d;
  std::string words = Repeat("word ", 30);
  auto m = Mark("# Head\n" + words + "*bright* end\n\n- item " + words + "\n| keep   as is\n@lines 12\n", d);
  ASSERT_TRUE(d.Ok()) << d.messages[0];
  const auto& c = m.cells;
  ASSERT_EQ(c.Rows(), 12);
  EXPECT_EQ(RowText(c, 0), "");  // the viewer's status line
  EXPECT_EQ(RowText(c, 1), "    Head");
  EXPECT_EQ(At(c, 1, 4), 0x0E);
  EXPECT_EQ(Ch(c, 2, 4), 0xC4);  // underline
  // 72 columns from column 4: fourteen "word"s fit on a line, not fifteen.
  EXPECT_EQ(RowText(c, 3), "    " + Repeat("word ", 14).substr(0, 69));
  // Fifteen words would need 74 columns, while fourteen take 70, or 69 without the last space.
  // Rows 3 and 4 therefore take 28 of the 30 words, and row 5 holds the last two, then "bright" at
  // column 4 + 10 = 14 with its asterisks dropped and attribute 0x0F.
  EXPECT_EQ(RowText(c, 5), "    word word bright end");
  EXPECT_EQ(At(c, 5, 14), 0x0F);
  EXPECT_EQ(At(c, 5, 4), 0x07);
  EXPECT_EQ(RowText(c, 6), "");
  // Continuation lines of the item start at column 7, past the bullet at column 5.
  EXPECT_EQ(Ch(c, 7, 5), 0xFE);  // bullet, text hangs after it
  EXPECT_EQ(RowText(c, 8).substr(0, 11), "       word");
  // The | line keeps its three spaces and gets attribute 0x0A.
  EXPECT_EQ(RowText(c, 10), "    keep   as is");
  EXPECT_EQ(At(c, 10, 4), 0x0A);
  EXPECT_EQ(RowText(c, 11), "");
}

TEST(Markup, PagesPlaceQuestionsAndBoxesOnTheirRows) {
  content::Diagnostics d;
  auto m = Mark(
      "Intro\n@row 5\n@question B\nWhy?\n@choice one\n@choice two\n@questions-end\n"
      "@group\n@box yes\n",
      d, false);
  ASSERT_TRUE(d.Ok()) << d.messages[0];
  ASSERT_EQ(m.questions.size(), 1u);
  // The table rows run one ahead of the cell rows: choice row 7 is drawn on cell row 6, and box
  // row 8 on cell row 7.
  EXPECT_EQ(m.questions[0].row, 5);
  // B, the second choice, gives correct 2.
  EXPECT_EQ(m.questions[0].correct, 2);
  EXPECT_EQ(m.questions[0].choice_rows, (std::vector<int>{6, 7}));
  EXPECT_EQ(m.questions_end, 8);
  EXPECT_EQ(RowText(m.cells, 6), "     [ ] B. two");
  EXPECT_EQ(m.box_groups, (std::vector<std::vector<int>>{{8}}));
  EXPECT_EQ(RowText(m.cells, 7), "     [ ] yes");
}

// Either parser names the file and line of the first thing it cannot take,
// and what is wrong there.
TEST(Parsers, ErrorsNameTheLine) {
  enum Parser { kAnsi, kMarkup };
  struct Case {
    Parser parser;
    std::string text;
    const char* message;
  };
  // Only the first message is compared. The width case counts the 80 x's from column 4, as in the
  // wrapping test, which gives 84.
  const Case cases[] = {
      {kAnsi, "ok\nok\n\x1b[1q", "t.ans:3: unsupported escape sequence ending in 'q'"},
      {kAnsi, "ok\n\u20ac", "t.ans:2: character U+20AC is not in code page 437"},
      {kAnsi, "\x1b[38m", "t.ans:1: unsupported colour code 38"},
      {kAnsi, "\x1bX", "t.ans:1: escape character not followed by '['"},
      {kAnsi, "\x1b[12", "t.ans:1: unfinished escape sequence"},
      {kAnsi, Repeat("row\n", 26), "t.ans:26: art is taller than 25 rows"},
      {kMarkup, "ok\n@frobnicate\n", "a.zt:2: unknown directive '@frobnicate'"},
      {kMarkup, "one *two\n", "a.zt:1: emphasis opened with '*' is not closed"},
      {kMarkup, "\n\nprice 5 \u20ac\n", "a.zt:3: character U+20AC is not in code page 437"},
      {kMarkup, "| " + Repeat("x", 80) + "\n", "a.zt:1: line is 84 columns wide, wider than 80"},
      {kMarkup, "a\n\nb\n@row 2\n", "a.zt:4: @row 2: text already reaches row 5"},
      {kMarkup, "a\n\nb\n\nc\n@lines 3\n", "a.zt:6: text runs to 6 lines, more than the 3 asked for"},
      {kMarkup, "x\n@day \"January 4 \"\n", "a.zt:2: text before the first @day belongs to no day"},
      {kMarkup, "@art missing.ans\n", "a.zt:1: cannot read art file 'missing.ans'"},
      {kMarkup, "@choice a\n", "a.zt:1: @choice outside a @question"},
      {kMarkup, "@colour text 1G\n", "a.zt:1: attribute must be a number from 0 to 255, not '0x1G'"},
  };
  // Each case gets fresh diagnostics and stops at the assertion if nothing was reported.
  for (const auto& c : cases) {
    content::Diagnostics d;
    if (c.parser == kAnsi) Ansi(c.text, d);
    else Mark(c.text, d);
    ASSERT_FALSE(d.Ok()) << c.text;
    EXPECT_EQ(d.messages[0], c.message);
  }
}

class ContentSetTest : public ::testing::Test {
 protected:
  // Each process gets its own folder, named by its id, so test processes running at once do not
  // share files; TearDown removes it after each test.
  fs::path dir = fs::temp_directory_path() / ("zul-content-test-" + std::to_string(::getpid()));
  void TearDown() override { fs::remove_all(dir); }

  bool Build(const std::map<std::string, std::string>& files, content::ContentSet& set,
             content::Diagnostics& d, size_t program_bytes = 100) {
    WriteFiles(dir, files);
    std::ofstream(dir / "prog.exe", std::ios::binary) << "MZ" + std::string(program_bytes - 2, '\x90');
    return content::BuildContentSet((dir / "issue.zcm").string(), {{"program", (dir / "prog.exe").string()}},
                                    set, d);
  }
};

TEST_F(ContentSetTest, ValidSetIsLaidOutAndScrambled) {
  content::ContentSet set;
  content::Diagnostics d;
  ASSERT_TRUE(Build(FixtureFiles(), set, d)) << d.messages[0];

  const auto& top = set.menus[0];
  // Unary plus turns the layout fields into ints for comparison and printing.
  EXPECT_EQ(+top.LeftCount, 2);
  EXPECT_EQ(+top.RightCount, 2);
  EXPECT_EQ(+top.BlockOffset[0], 0);
  // The top menu screen is 3 rows of 160 bytes.
  EXPECT_EQ(+top.BlockSize[0], 3 * 160);
  EXPECT_EQ((std::vector<int>{top.ItemKind[0], top.ItemKind[1], top.ItemKind[2], top.ItemKind[3]}),
            (std::vector<int>{0, 1, 2, 8}));
  EXPECT_EQ(+top.BlockSize[1], 0);  // items that read no block
  EXPECT_EQ(+top.BlockOffset[1], 0);
  EXPECT_EQ(+top.BlockSize[3], 2 * 80);  // the plain article: status line and one line
  // No menu 2 is listed, so its counts stay 0.
  EXPECT_EQ(+set.menus[2].LeftCount, 0);

  // Blocks follow one another without gaps, in menu and item order.
  int32_t next = 0;
  for (const auto& m : {set.menus[0], set.menus[1]}) {
    // Index 0 is the menu screen and 1 onward are the items. Items with size 0 take no block and
    // are skipped, while the screen always counts.
    for (int k = 0; k <= m.LeftCount + m.RightCount; ++k) {
      if (k > 0 && m.BlockSize[k] == 0) continue;
      EXPECT_EQ(+m.BlockOffset[k], next);
      next += m.BlockSize[k];
    }
  }
  EXPECT_EQ(static_cast<size_t>(next), set.blocks.size());

  // Sections: offsets by kind, seven days a line each, the sentinel is the size.
  const auto& sub = set.menus[1];
  for (int kind = 4; kind <= 7; ++kind) {
    // Section kind k is item k - 3 of menu 1, so section4 is item 1 and section7 is item 4.
    EXPECT_EQ(set.section_offset[kind - 4], +sub.BlockOffset[kind - 3]);
    const auto& days = set.days[kind - 4];
    EXPECT_EQ(+days[0].Start, 0);
    EXPECT_EQ(+days[1].Start, 2 * 160);  // day 1 owns the status line
    EXPECT_EQ(+days[7].Start, +sub.BlockSize[kind - 3]);
    EXPECT_EQ(+days[7].Label[0], 0);
  }
  // Label byte 0 is the length, and the characters follow it.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(set.days[3][0].Label + 1), set.days[3][0].Label[0]),
            "January 4 ");

  // The quiz and ballot tables follow the pages' rows.
  EXPECT_EQ(+set.quiz_layout.QuestionRow[8], 81);
  EXPECT_EQ(+set.quiz_layout.QuestionHeight[7], 8);
  EXPECT_EQ(+set.quiz_layout.QuestionHeight[10], 7);
  EXPECT_EQ(+set.quiz_layout.MarkRow[1], 33);
  EXPECT_EQ(+set.quiz_layout.MarkColumn[40], 7);
  // Question 1 is marked C, the third choice.
  EXPECT_EQ(+set.quiz_layout.CorrectChoice[1], 3);
  EXPECT_EQ(set.quiz_page[(32 * 160) + 6 * 2 - 2], '[');
  EXPECT_EQ(+set.ballot_layout.MarkRow[28], 29);
  // 3040 bytes are 19 rows of 160: a first row of character 0 with attribute 7, then the 18 art
  // rows, which start with the logo's first byte.
  EXPECT_EQ(set.logo_page.size(), 3040u);
  EXPECT_EQ(set.logo_page[0], 0);
  EXPECT_EQ(set.logo_page[1], 7);
  EXPECT_EQ(set.logo_page[160], 0xDB);

  // Pictures: an RGB picture gets a palette of its colours in order, 6-bit.
  EXPECT_EQ(set.title.pixels[3], 3);
  EXPECT_EQ(set.title.pixels[63999], 3);
  EXPECT_EQ((std::vector<int>{set.title.palette[9], set.title.palette[10], set.title.palette[11]}),
            (std::vector<int>{1, 0, 16}));
  // Tunes: two bodies in the pool, rows repeating them in turn.
  ASSERT_EQ(set.tune_table.size(), 11u);
  EXPECT_EQ(set.tune_table[1].BodyOffset, set.tune_table[0].BodySize);
  // The RAD body is the 106-byte file less its first 17 bytes.
  EXPECT_EQ(set.tune_table[1].BodySize, 106u - 17u);
  // The two bodies alternate row by row, so row 10 uses the first body again, at offset 0.
  EXPECT_EQ(set.tune_table[10].BodyOffset, 0u);
  EXPECT_EQ(set.tune_bodies.size(), set.tune_table[0].BodySize + set.tune_table[1].BodySize);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(set.tune_table[0].TuneTitle + 1), 4), "Song");

  auto region = content::MakeRegion(set);
  // The region is the blocks, then 64,000 bytes of pixels and 768 of palette, ending with the
  // closing picture's palette.
  ASSERT_EQ(region.size(), set.blocks.size() + 64000 + 768);
  // The first byte is scrambled with the content key, and the last is compared as it is.
  EXPECT_EQ(region[0], set.blocks[0] ^ content::kContentKey);
  EXPECT_EQ(region.back(), set.closing.palette.back());
}

TEST_F(ContentSetTest, BrokenSourcesAreReportedWithFileAndLine) {
  struct Case {
    const char* file;
    std::string from, to;
    std::string where;  // file:line
    std::string message;
  };
  const std::string m0 = "menu 0 screen=top.ans columns=2+2 first=2 left=2:10 right=20:10";
  const std::vector<Case> cases = {
      {"issue.zcm", "left=2:10", "left=75:10", "issue.zcm:1",
       "left highlight area (column 75, width 10) is off"},
      {"issue.zcm", "first=2 left=2:10 right=20:10\n1", "first=3 left=2:10 right=20:10\n1", "issue.zcm:1",
       "item rows 3 to 4 are off the menu screen of 3 rows"},
      {"issue.zcm", "right=20:10\n1", "right=8:10\n1", "issue.zcm:1",
       "the left highlight area runs into the right"},
      {"top.ans", "Article", "       ", "issue.zcm:3",
       "item 2: its highlight area (row 3, columns 2-11) shows no text"},
      {"issue.zcm", "2 article a.zt", "2 submenu", "issue.zcm:3", "item 2 opens menu 2, which is not given"},
      {"issue.zcm", "6 back", "6 submenu", "issue.zcm:12", "only the top menu opens sub-menus"},
      {"issue.zcm", "1 submenu", "1 music", "issue.zcm:6", "no item opens menu 1"},
      {"issue.zcm", "3 plain", "5 plain", "issue.zcm:4", "item numbers run 1, 2, 3... in order: expected 3"},
      {"issue.zcm", "columns=2+2", "columns=2+1", "issue.zcm:1",
       "columns=2+1 promise 3 items, the menu lists 4"},
      {"issue.zcm", "4 back", "4 exit", "issue.zcm:5", "item needs a kind"},
      {"issue.zcm", "4 back", "4 back b.zt", "issue.zcm:5", "a back item has no source file"},
      {"issue.zcm", "2 article a.zt", "2 article", "issue.zcm:3", "a article item needs one source file"},
      {"issue.zcm", "a.zt", "gone.zt", "issue.zcm:3", "cannot read 'gone.zt'"},
      {"issue.zcm", "$program", "$prog", "issue.zcm:11", "no input named '$prog'"},
      {"issue.zcm", "menu 1 ", "menu 33 ", "issue.zcm:6", "menu needs a number from 0 to 32"},
      {"issue.zcm", "menu 0 ", "menu 1 ", "issue.zcm:6", "menu 1 is given twice"},
      {"p.zt", "Plain words.\n", "@lines 401\n", "p.zt:1", "a plain article has at most 32,000 bytes"},
      {"w7.zt", "January 6 ", "The sixth of January", "w7.zt:5", "a day label has 1 to 12 characters, not 20"},
      {"issue.zcm", "a.zt", "../a.zt", "issue.zcm:3", "'../a.zt' is not inside the issue's folder"},
      {"issue.zcm", "a.zt", "/etc/passwd", "issue.zcm:3", "'/etc/passwd' is not inside the issue's folder"},
      {"a.zt", "Some", "@art /etc/passwd\nSome", "a.zt:3", "cannot read art file '/etc/passwd'"},
      {"issue.zcm", "closing.png\n", "closing.png\nclosing a.zt\n", "issue.zcm:18", "the closing picture is given twice"},
      {"issue.zcm", "closing.png\n", "closing.png squash\n", "issue.zcm:17", "closing needs one PNG file"},
      {"title.png", "PNG", "JPG", "issue.zcm:16", "'title.png' is not a PNG file"},
      {"song.txt", "speed 6", "speed 40", "song.txt:2", "bad speed '40'"},
      {"song.rad", "RAD by", "Rad by", "song.rad:+0", "not a RAD file"},
      {"song.rad", std::string("\x02\x00\x01", 3), std::string("\x02\x00\x05", 3), "song.rad:+33",
       "order position 1 names pattern 5, which the file does not hold"},
      {"w5.zt", "@day \"January 24\"\nEntry.\n", "", "w5.zt:11",
       "a weekly section has seven @day markers, not 6"},
      {"w6.zt", "@day \"January 13\"\nEntry.\n", "Entry.\n@day \"January 13\"\n", "w6.zt:6",
       "the day \"January 13\" has no line of text"},
      {"w4.zt", "January 31\"\nEntry.\n", "January 31\"\nEntry.\n@lines 401\n", "w4.zt:15",
       "a weekly section has at most 64,000 bytes"},
      {"issue.zcm", "2 section5", "2 section4", "issue.zcm:8", "the weekly section of kind 4 is given twice"},
      {"a.zt", "Some", "@day \"January 4 \"\nSome", "a.zt:3", "@day belongs in weekly sections"},
      {"logo.ans", "LOGO\r\n", "LOGO\r\nX\r\n", "logo.ans:19", "art is taller than 18 rows"},
      {"quiz.zt", "@choice d\n@row 102", "@row 102", "quiz.zt:75", "a question has four choices, not 3"},
      {"quiz.zt", "@questions-end\n", "", "quiz.zt:83", "@questions-end is missing"},
      {"quiz.zt", "@lines 107", "@lines 106", "quiz.zt:84", "the quiz page has 107 rows, not 106"},
      {"quiz.zt", "@row 95\n@question C", "@row 95\n@question E", "quiz.zt:75", "@question needs the letter"},
      {"ballot.zt", "@box choice\n@group", "@group", "ballot.zt:34",
       "five @group blocks of 4, 6, 4, 7 and 7"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh copy of the fixture, so only one source is broken at a time.
    auto files = FixtureFiles();
    std::string& text = files[c.file];
    // The manifest's first match, the other sources' last.
    auto at = c.file == std::string("issue.zcm") ? text.find(c.from) : text.rfind(c.from);
    // "a.zt", for example, is replaced where the manifest first names it, while in the section
    // files or the quiz the last match is edited.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    content::ContentSet set;
    content::Diagnostics d;
    EXPECT_FALSE(Build(files, set, d)) << c.message;
    // A message must begin with the full path and line, then contain the text anywhere after; any
    // message may match, not only the first.
    std::string want = (dir / c.where).string() + ": ";
    bool found = false;
    for (const auto& msg : d.messages) {
      if (msg.rfind(want, 0) == 0 && msg.find(c.message) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << "wanted " << want << c.message
                       << "\ngot: " << (d.messages.empty() ? "no error" : d.messages[0]);
  }
}

// 300 colours exceed the 256 a picture may hold, so the picture is refused with a message unless
// reduction is asked for.
TEST(Picture, MoreThan256ColoursAreReducedOnlyWhenAsked) {
  const std::string file = content_test::PngFile(320, 200, 300);
  const std::vector<uint8_t> png(file.begin(), file.end());
  content::Picture picture;
  EXPECT_NE(content::ReadPicture(png, false, picture).find("has 300 colours"), std::string::npos);
  ASSERT_EQ(content::ReadPicture(png, true, picture), "");
  // Colour c of the fixture is red c & 255, green c >> 8, blue 40h: each
  // pixel keeps within a few steps of its own colour, in 6 bits.
  for (int i = 0; i < 300; ++i) {
    // Green, i >> 8, is only 0 or 1, and both scale to 0, so every expected green is 0 within 1.
    const uint8_t* rgb = &picture.palette[picture.pixels[static_cast<size_t>(i)] * 3u];
    EXPECT_NEAR(rgb[0], (i & 255) * 63 / 255, 2) << i;
    EXPECT_NEAR(rgb[1], (i >> 8) * 63 / 255, 1) << i;
    EXPECT_EQ(rgb[2], 16) << i;
  }
}

TEST_F(ContentSetTest, ProgramSizeIsLimited) {
  content::ContentSet set;
  content::Diagnostics d;
  // 64,000 bytes pass and 64,001 fail. The same d serves both builds, and the passing build adds
  // no message.
  EXPECT_TRUE(Build(FixtureFiles(), set, d, 64000));
  EXPECT_FALSE(Build(FixtureFiles(), set, d, 64001));
  ASSERT_EQ(d.messages.size(), 1u);
  EXPECT_NE(d.messages[0].find("issue.zcm:11: the embedded program has 64001 bytes"), std::string::npos);
}

// Random damage to real sources must give errors, never a crash (the test
// build runs under the address and undefined-behaviour sanitizers).
TEST(Fuzz, ParsersSurviveDamagedInput) {
  // A fixed seed makes every run apply the same damage.
  std::mt19937 rng(4);
  const auto files = FixtureFiles();
  const std::string seeds[] = {files.at("top.ans"), files.at("logo.ans"), files.at("quiz.zt"),
                               "# H\n- a *b*\n| c\n> d\n@art x\n@row 3\n@margin 2 70\n@colour emph 0E\n"};
  // These are bytes the parsers react to; sizeof alphabet - 1 below leaves out the string's final
  // zero byte.
  const char alphabet[] = "\x1b[;0123456789mHABCDsu*@#|>-\n\r\t\"\xC9\xE2\x82\xAC\x1A ";
  // Any @art name loads top.ans, so art inside markup is parsed too.
  content::FileLoader loader = [&](const std::string&) {
    return std::optional<std::string>(files.at("top.ans"));
  };
  // The four seeds take turns, and each round makes 1 to 8 edits: replace or insert one byte, or
  // erase 1 to 4, which erase clamps at the end of the string.
  for (int round = 0; round < 3000; ++round) {
    std::string s = seeds[round % 4];
    int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits && !s.empty(); ++e) {
      size_t at = rng() % s.size();
      switch (rng() % 3) {
        case 0: s[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
        case 1: s.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]); break;
        default: s.erase(at, 1 + rng() % 4); break;
      }
    }
    content::Diagnostics d;
    // The same damaged text goes to both parsers, with one diagnostics object for both.
    auto art = content::ParseAnsi(s, "f.ans", 25, d);
    // Even after errors, the art never exceeds its 25 rows.
    EXPECT_LE(art.Rows(), 25);
    content::MarkupOptions options;
    options.max_lines = 500;
    auto m = content::ParseMarkup(s, "f.zt", options, loader, d);
    // Markup cells always come in whole rows of 160 bytes.
    EXPECT_EQ(m.cells.bytes.size() % 160, 0u);
  }
}

}  // namespace
