// PrintArticle over fixture articles, and the print dialog of the viewer,
// with a printer that records what reaches it.
#include "viewer/print.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/capture.h"
#include "pc/dos.h"
#include "pc/printer.h"
#include "support/shell_fixture.h"
#include "viewer/box.h"

namespace {

using test::kSecond;

// Records every write; from write number fail_at on, the printer fails.
class RecordingPrinter final : public pc::PrinterSink {
 public:
  bool Write(std::span<const uint8_t> bytes) override {
    if (writes.empty()) screen_at_first_write = host::VisibleCells();
    if (fail_at >= 0 && static_cast<int>(writes.size()) >= fail_at) return false;
    writes.emplace_back(bytes.begin(), bytes.end());
    return true;
  }
  bool EndJob() override {
    ++jobs;
    return true;
  }

  std::vector<std::string> writes;
  int fail_at = -1;
  int jobs = 0;
  std::array<uint8_t, 4000> screen_at_first_write{};
};

struct PrinterHolder {
  RecordingPrinter printer;
};

pc::Config WithPrinter(pc::PrinterSink* printer) {
  pc::Config config = test::WithContent();
  config.printer = printer;
  return config;
}

// The printer is made before the machine that writes to it.
class Print : protected PrinterHolder, public test::ShellTest {
 protected:
  Print() : ShellTest(WithPrinter(&printer)) { viewer::PrinterInit(); }
};

std::string PrintedLine(const std::string& text) {
  return text + std::string(79 - text.size(), ' ') + "\r\n";
}

// An article line whose cells hold `text` from cell 0 on, then blanks.
std::vector<uint8_t> LineOf(const std::string& text) {
  std::vector<uint8_t> line(160);
  for (int c = 0; c < 80; ++c) {
    line[static_cast<size_t>(2 * c)] = c < static_cast<int>(text.size())
                                           ? static_cast<uint8_t>(text[static_cast<size_t>(c)])
                                           : static_cast<uint8_t>(' ');
    line[static_cast<size_t>(2 * c + 1)] = 0x1E;
  }
  return line;
}

// The 79 characters of test::ArticleLine(l), which holds no control bytes.
std::string PrintedArticleLine(int l) {
  const auto cells = test::ArticleLine(l);
  std::string text;
  for (int c = 0; c < 79; ++c) text += static_cast<char>(cells[static_cast<size_t>(2 * c)]);
  return text + "\r\n";
}

TEST_F(Print, PrintArticleOverFixtures) {
  const std::string box_line = std::string("\xDA\xC4\xC4\xBF") + "\xB3\xB0\xDB\xFF";
  std::string eighty;
  for (int c = 0; c < 80; ++c) eighty += static_cast<char>('0' + c % 10);
  eighty[79] = '#';
  std::vector<std::string> long_article;
  for (int l = 0; l < 407; ++l) long_article.push_back(PrintedArticleLine(l));
  std::vector<std::string> five_lines;
  for (int l = 0; l < 5; ++l) five_lines.push_back(PrintedArticleLine(l));

  const struct {
    const char* what;
    std::vector<uint8_t> article;
    int fail_at;
    bool ok;
    std::vector<std::string> printed;
  } cases[] = {
      {"no lines", {}, -1, true, {}},
      {"half a line is no line", std::vector<uint8_t>(159, 'x'), -1, true, {}},
      {"control characters as spaces",
       LineOf(std::string("\0A\x01"
                          "B\x1F\r\n\x1A"
                          "C\x7F",
                          10) +
              box_line),
       -1,
       true,
       {PrintedLine(std::string(" A B    C\x7F") + box_line)}},
      {"the 80th cell is never printed", LineOf(eighty), -1, true, {eighty.substr(0, 79) + "\r\n"}},
      {"407 lines, read from the file 100 at a time", test::Article(407), -1, true, long_article},
      {"a write failing at line 5", test::Article(30), 5, false, five_lines},
  };
  for (const auto& c : cases) {
    printer.writes.clear();
    printer.fail_at = c.fail_at;
    printer.jobs = 0;
    UseBlocks({c.article}, {1});
    const auto size = static_cast<int32_t>(c.article.size());
    uint8_t* const buffer = machine::state.ScreenBuffer;
    content::ReadBlock(0, static_cast<uint16_t>(std::min(size, 64000)), buffer);
    const std::vector<uint8_t> before(buffer, buffer + 65536);

    EXPECT_EQ(viewer::PrintArticle(buffer, size), c.ok) << c.what;
    EXPECT_EQ(printer.writes, c.printed) << c.what;
    EXPECT_EQ(printer.jobs, 1) << c.what;
    EXPECT_EQ(std::memcmp(buffer, before.data(), before.size()), 0)
        << c.what << ": the viewer's buffer changed";
  }
}

TEST_F(Print, LongArticleIsStagedInABlockOfItsOwnThatIsReleased) {
  StartArticle(407);
  uint8_t* const buffer = machine::state.ScreenBuffer;
  ASSERT_TRUE(viewer::PrintArticle(buffer, 407 * 160));
  // The block is free again, and holds what the last two reads left in it:
  // lines 400..406 over the lines 307..399 of the read before.
  uint8_t* const block = pc::dos::Allocate(viewer::kStagingBytes / 16);
  ASSERT_NE(block, nullptr);
  for (int row = 0; row < 100; ++row) {
    const int line = row < 7 ? 400 + row : 300 + row;
    ASSERT_EQ(std::memcmp(block + row * 160, test::ArticleLine(line).data(), 160), 0) << "row " << row;
  }
  pc::dos::Free(block);
}

TEST_F(Print, WithoutRoomForTheStagingBlockALongArticleFailsWithoutPrinting) {
  StartArticle(407);
  std::vector<uint8_t*> taken;
  while (uint8_t* block = pc::dos::Allocate(viewer::kStagingBytes / 16)) taken.push_back(block);
  EXPECT_FALSE(viewer::PrintArticle(machine::state.ScreenBuffer, 407 * 160));
  EXPECT_TRUE(printer.writes.empty());
  for (uint8_t* block : taken) pc::dos::Free(block);
}

TEST_F(Print, TheHeldWholeArticlePrintsTheStatusLineFirst) {
  StartArticle(30);
  ASSERT_TRUE(viewer::PrintArticle(machine::state.ScreenBuffer, 30 * 160));
  ASSERT_EQ(printer.writes.size(), 30u);
  EXPECT_EQ(printer.writes[0],
            std::string(viewer::kStatusPlain) + static_cast<char>(test::ArticleLine(0)[156]) + "\r\n");
  EXPECT_EQ(printer.writes[1], PrintedArticleLine(1));
}

TEST_F(Print, PrinterOpenedInRawMode) {
  const auto info = pc::dos::GetDeviceInfo(viewer::print.PrinterDevice);
  ASSERT_TRUE(info);
  EXPECT_EQ(*info & 0x00A0, 0x00A0);  // a character device, raw
}

// F10, other keys, then Y: the progress box while the lines go out; the
// printer fails at line 5, and the error box stays until a key.
TEST_F(Print, DialogShowsProgressThenTheErrorUntilAKey) {
  StartArticle(60);
  printer.fail_at = 5;
  pc_.Script(
      "key F10\nwait 200ms\ntype \"xq\"\nkey Enter\nkey F1\nwait 200ms\n"
      "expect \"Print - Are you sure? (Y/N)\"\n"
      "key Y\nwait 2s\nexpect \"Print error !\"\nwait 2s\nexpect \"Print error !\"\n"
      "key Space\nkey Space\nwait 500ms\nexpect-not \"Print error !\"\n");
  const std::vector<uint8_t> view(screen::VideoMemory(), screen::VideoMemory() + 4000);
  const int64_t start = pc::NowNs();
  while (pc::NowNs() - start < 7 * kSecond) viewer::MainPass();

  EXPECT_FALSE(pc_.backend.ScriptFailed());
  EXPECT_EQ(printer.writes.size(), 5u);
  // Screen rows 11..13, columns 32..48: the progress box.
  test::ExpectPrintBox(printer.screen_at_first_write.data(), 32, "  Printing...  ");
  // The view is back, and the keys were all consumed.
  EXPECT_EQ(std::memcmp(screen::VideoMemory(), view.data(), view.size()), 0);
  EXPECT_FALSE(pc::KeyWaiting());
  EXPECT_EQ(viewer::state.KeyScan, 0);
}

}  // namespace
