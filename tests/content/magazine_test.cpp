// The real magazine, read back the way the program reads it: every menu
// screen and every item block through the content store, the weekly-section
// tables, the built-in pages and the closing picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include "ballot/ballot_page.h"
#include "content/content_store.h"
#include "content/content_tables.h"
#include "content/menu_state.h"
#include "pc/runtime.h"
#include "quiz/quiz_page.h"
#include "shell/logo_page.h"
#include "support/sim_pc.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened yields an empty vector, which SetUp
// turns into a failed assertion.
std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each test gets its own executable file: SetUp writes kExeBytes bytes of 'E' followed by the
// region, so the region starts at offset 12345, and TearDown deletes the file.
class MagazineTest : public ::testing::Test {
 protected:
  // A stand-in executable of an odd size with the region appended.
  static constexpr int kExeBytes = 12345;
  // The process id in the name keeps test processes that run at the same time from sharing one
  // file.
  fs::path exe = fs::temp_directory_path() / ("zul-magazine-" + std::to_string(::getpid()) + ".exe");
  // Loaded when the fixture is constructed, before SetUp runs; it is empty if the build did not
  // produce the file.
  std::vector<uint8_t> region = ReadAll(fs::path(ZUL_BUILD_DIR) / "data/content/region.bin");

  void SetUp() override {
    ASSERT_FALSE(region.empty());
    // The stream closes when SetUp returns, so the file is complete before any test opens it.
    std::ofstream out(exe, std::ios::binary);
    out << std::string(kExeBytes, 'E');
    out.write(reinterpret_cast<const char*>(region.data()), static_cast<std::streamsize>(region.size()));
  }
  void TearDown() override { fs::remove(exe); }
};

// Counts as empty a cell character of NUL, space or 255.
bool Blank(uint8_t ch) { return ch == 0 || ch == ' ' || ch == 255; }

TEST_F(MagazineTest, EveryMenuAndItemReadsBackThroughTheContentStore) {
  pc::Config config;
  config.program_path = exe.string();
  // The machine is built from a config that names the program file; OpenContent then looks for the
  // region in that file.
  test::SimPc m(config);
  content::OpenContent();
  // The region is found exactly where SetUp appended it, and its whole length is taken as content.
  ASSERT_EQ(content::store.ContentBase, kExeBytes);
  ASSERT_EQ(static_cast<size_t>(content::ContentLength), region.size());

  std::vector<uint8_t> buffer(65536);
  std::set<int> kinds;
  std::vector<int> sizes;
  // Sub-menu numbers equal their item numbers in the top menu: if top item 3 is a sub-menu,
  // MenuTable[3] must be filled. Every other record must hold zero items.
  std::set<int> menus = {0};
  for (int k = 1; k <= 32; ++k)
    if (content::MenuTable[0].ItemKind[k - 1] == content::kKindSubMenu &&
        k <= content::MenuTable[0].LeftCount + content::MenuTable[0].RightCount)
      menus.insert(k);

  for (int menu = 0; menu < content::kMenuCount; ++menu) {
    const content::MenuRecord& rec = content::MenuTable[menu];
    SCOPED_TRACE("menu " + std::to_string(menu));
    int n = rec.LeftCount + rec.RightCount;
    if (!menus.count(menu)) {
      EXPECT_EQ(n, 0) << "a menu no item leads to holds zeros";
      continue;
    }
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 32);
    // Entry 0 of BlockOffset and BlockSize is the menu screen itself, at most one 80x25 screen of
    // 2-byte cells (4000 bytes).
    int32_t screen_size = rec.BlockSize[0];
    ASSERT_GT(screen_size, 0);
    ASSERT_LE(screen_size, 4000);
    content::ReadBlock(rec.BlockOffset[0], static_cast<uint16_t>(screen_size), buffer.data());
    for (int item = 1; item <= n; ++item) {
      bool right = item > rec.LeftCount;
      // Right-hand items restart their row count after the left ones. With LeftCount 7, item 9 is
      // right-hand item 2, on row FirstItemRow + 1.
      int row = rec.FirstItemRow + (right ? item - rec.LeftCount : item) - 1;
      int x = right ? rec.RightX : rec.LeftX, w = right ? rec.RightWidth : rec.LeftWidth;
      // Checks that the whole row lies inside the block before its cells are read.
      ASSERT_LE(row * 160, screen_size);
      bool text = false;
      // Only character bytes are tested, at (row - 1) * 160 + (c - 1) * 2; the attribute bytes are
      // skipped.
      for (int c = x; c < x + w; ++c) text |= !Blank(buffer[(row - 1) * 160 + (c - 1) * 2]);
      EXPECT_TRUE(text) << "item " << item << " has no text under its highlight bar";
    }
    if (menu != 0) { EXPECT_EQ(rec.ItemKind[n - 1], content::kKindBack) << "sub-menus end with a back item"; }

    // ReadItemPiece below reads through the currently open menu and item, so both are set before
    // it is called.
    content::menu.CurrentMenu = static_cast<uint8_t>(menu);
    for (int item = 1; item <= n; ++item) {
      SCOPED_TRACE("item " + std::to_string(item));
      int kind = rec.ItemKind[item - 1];
      int32_t size = rec.BlockSize[item];
      kinds.insert(kind);
      // Only these kinds own a block; every other item must have both its size and its offset at
      // zero.
      bool reads = kind == content::kKindArticle || kind == content::kKindPlainArticle ||
                   content::IsSectionKind(kind) || kind == content::kKindProgram ||
                   kind == content::kKindArticleAndLogo;
      if (!reads) {
        EXPECT_EQ(size, 0);
        EXPECT_EQ(+rec.BlockOffset[item], 0);
        continue;
      }
      sizes.push_back(size);
      // The count is a 16-bit value, so the read into the buffer stops at 64000 bytes even when
      // the block is longer.
      auto count = static_cast<uint16_t>(std::min<int32_t>(size, 64000));
      content::ReadBlock(rec.BlockOffset[item], count, buffer.data());
      // Program blocks must begin with the DOS executable signature "MZ".
      if (kind == content::kKindProgram) {
        EXPECT_EQ(buffer[0], 'M');
        EXPECT_EQ(buffer[1], 'Z');
        EXPECT_LE(size, 64000);
        continue;
      }
      // A plain article holds 80-byte lines of characters with no attribute bytes, and at most
      // 32000 bytes.
      if (kind == content::kKindPlainArticle) {
        EXPECT_LE(size, 32000);
        EXPECT_EQ(size % 80, 0);
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + size, [](uint8_t b) { return b >= 32; }))
            << "a plain article holds characters only";
        continue;
      }
      // The remaining kinds are cell screens made of whole 160-byte rows, with at least two rows.
      EXPECT_EQ(size % 160, 0);
      EXPECT_GE(size, 160 * 2);
      // Pieces through the open item agree with the block, past the read limit too.
      content::menu.CurrentItem = static_cast<uint8_t>(item);
      std::vector<uint8_t> piece(16000);
      // The block is read in 16000-byte pieces. Those that end by 64000 must match the capped
      // read. Those starting at 64000 or later are only checked for text. For a block of 65120
      // bytes, the pieces at 0 through 48000 are compared and the 1120 bytes at 64000 are checked.
      for (int32_t at = 0; at < size; at += 16000) {
        content::ReadItemPiece(at, 16000, piece.data());
        int32_t in_block = std::min<int32_t>(16000, size - at);
        if (at + in_block <= 64000) {
          EXPECT_TRUE(std::equal(piece.begin(), piece.begin() + in_block, buffer.begin() + at));
        } else if (at >= 64000) {
          EXPECT_FALSE(Blank(piece[0]) && piece[1] == 0) << "the last lines hold text cells";
        }
      }
      // A section's DayTable holds 8 entries. The first seven starts rise strictly and fall on row
      // boundaries from 0. The eighth holds the block size and an empty label.
      if (content::IsSectionKind(kind)) {
        int s = kind - content::kKindFirstSection;
        EXPECT_EQ(content::SectionOffset[s], +rec.BlockOffset[item]);
        const auto& days = content::DayTable[s];
        EXPECT_EQ(+days[0].Start, 0);
        EXPECT_EQ(+days[7].Start, size);
        EXPECT_EQ(+days[7].Label[0], 0);
        for (int d = 1; d < 8; ++d) {
          EXPECT_EQ(days[d].Start % 160, 0);
          EXPECT_GT(+days[d].Start, +days[d - 1].Start);
        }
        EXPECT_LE(size, 64000);
      }
    }
  }

  // Every item kind is reached by real content, and the read limit is tried.
  for (int kind = content::kKindSubMenu; kind <= content::kKindQuiz; ++kind)
    EXPECT_TRUE(kinds.count(kind)) << "no item of kind " << kind;
  // Exactly one block runs past the 64000-byte limit, so the beyond-limit branch above is taken,
  // and at least one block sits exactly at the limit.
  EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 65120), 1);
  EXPECT_GE(std::count(sizes.begin(), sizes.end(), 64000), 1);
  EXPECT_EQ(+content::MenuTable[0].LeftCount, 7);
  EXPECT_EQ(+content::MenuTable[0].RightCount, 7);

  // The closing picture and palette close the region, stored plain.
  auto tail = region.end() - (64000 + 768);
  // Each palette value must fit in six bits, that is, be at most 63.
  EXPECT_TRUE(std::all_of(tail + 64000, region.end(), [](uint8_t v) { return v <= 63; }));
  // More than 32 distinct byte values tell a picture apart from a solid fill.
  EXPECT_GT(std::set<uint8_t>(tail, tail + 64000).size(), 32u) << "a picture, not a fill";
}

// A program file that does not end in the intact region is unreadable: the
// program ends with exit code 0 and one line on standard error.
TEST_F(MagazineTest, ADamagedOrCutRegionEndsTheProgramWithOneLine) {
  // damage edits a copy of the file's bytes in place; damaged says whether the error line is
  // expected.
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    bool damaged;
  };
  const Case cases[] = {
      {"intact", [](std::vector<uint8_t>&) {}, false},
      {"a byte flipped mid-region", [](std::vector<uint8_t>& f) { f[f.size() / 2] ^= 0x01; }, true},
      {"the last byte flipped", [](std::vector<uint8_t>& f) { f.back() ^= 0x80; }, true},
      {"cut by one byte", [](std::vector<uint8_t>& f) { f.pop_back(); }, true},
      {"cut below the region's length", [](std::vector<uint8_t>& f) { f.resize(f.size() / 3); }, true},
  };
  // The file from SetUp is read once; each case rewrites the executable from its own copy.
  const std::vector<uint8_t> intact = ReadAll(exe);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = intact;
    c.damage(file);
    // Truncation lets a shortened file replace the longer one completely. The temporary stream
    // closes at the end of the statement, so the file is complete before it is opened.
    std::ofstream(exe, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    pc::Config config;
    config.program_path = exe.string();
    test::SimPc m(config);
    testing::internal::CaptureStderr();
    // The exit code is 0 for every case, damaged or not; only the captured standard error tells
    // them apart.
    EXPECT_EQ(pc::RunProgram(content::OpenContent), 0);
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(error, c.damaged ? "zulander: the content of the program file is damaged\n" : "");
  }
}

// Offsets are 64-bit: a program file of 5 GiB (sparse) finds its region.
TEST_F(MagazineTest, AProgramFileBeyondFourGibibytesReadsItsRegion) {
  // 5 << 30 is 5368709120 bytes, beyond the range of a 32-bit offset.
  constexpr int64_t kBase = int64_t{5} << 30;
  {
    std::ofstream out(exe, std::ios::binary | std::ios::trunc);
    // Seeking past the end leaves a hole before the region, so the file is large without the
    // leading bytes being written.
    out.seekp(kBase);
    out.write(reinterpret_cast<const char*>(region.data()), static_cast<std::streamsize>(region.size()));
    // The assertion sits inside the block, so the stream is flushed and closed before the machine
    // opens the file.
    ASSERT_TRUE(out);
  }
  pc::Config config;
  config.program_path = exe.string();
  test::SimPc m(config);
  content::OpenContent();
  EXPECT_EQ(content::store.ContentBase, kBase);
  const content::MenuRecord& top = content::MenuTable[0];
  std::vector<uint8_t> screen(4000);
  content::ReadBlock(top.BlockOffset[0], static_cast<uint16_t>(top.BlockSize[0]), screen.data());
  // The raw bytes at the block's offset, once unscrambled, must equal what ReadBlock returned.
  // This shows ReadBlock both seeks from the 5 GiB base and unscrambles.
  std::vector<uint8_t> expect(region.begin() + top.BlockOffset[0],
                              region.begin() + top.BlockOffset[0] + top.BlockSize[0]);
  content::Unscramble(expect.data(), static_cast<uint16_t>(expect.size()));
  EXPECT_TRUE(std::equal(expect.begin(), expect.end(), screen.begin()));
}

TEST(BuiltinPages, MarkCellsSitBetweenBrackets) {
  // The logo page's first cell holds character 0 with attribute 7.
  EXPECT_EQ(shell::LogoPage[0], 0);
  EXPECT_EQ(shell::LogoPage[1], 7);
  // cell[-2] and cell[2] are the character bytes of the neighbouring cells to the left and right.
  auto bracketed = [](const uint8_t* page, int col, int row) {
    const uint8_t* cell = page + (row - 1) * 160 + (col - 1) * 2;
    return cell[-2] == '[' && cell[2] == ']';
  };
  const auto& q = quiz::QuizLayout;
  EXPECT_EQ(+q.PageRows, quiz::kQuizPageRows);
  for (int p = 1; p <= quiz::kMarkPositions; ++p) {
    EXPECT_TRUE(bracketed(quiz::QuizPage, q.MarkColumn[p], q.MarkRow[p])) << "quiz position " << p;
    // Each question owns four consecutive positions: p = 6 gives (5 / 4) + 1 = question 2.
    int question = (p - 1) / 4 + 1;
    EXPECT_GE(+q.MarkRow[p], +q.QuestionRow[question]);
    // A mark must lie within its question's rows, from QuestionRow up to but not including
    // QuestionRow + QuestionHeight.
    EXPECT_LT(q.MarkRow[p], q.QuestionRow[question] + q.QuestionHeight[question]);
  }
  for (int question = 1; question <= 10; ++question) {
    // Each of the 10 questions names one of its four choices as correct.
    EXPECT_GE(+q.CorrectChoice[question], 1);
    EXPECT_LE(+q.CorrectChoice[question], 4);
  }
  const auto& b = ballot::BallotLayout;
  EXPECT_EQ(+b.PageRows, ballot::kBallotPageRows);
  for (int p = 1; p <= ballot::kBoxCount; ++p) {
    EXPECT_TRUE(bracketed(ballot::BallotPage, b.MarkColumn[p], b.MarkRow[p])) << "ballot box " << p;
  }
}

}  // namespace
