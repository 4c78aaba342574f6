// The host's printers: the file printer's appending and failures, the text
// the CUPS printer sends, and LPT1 as a DOS device.
#include "host/printer/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/printer/cups_printer.h"
#include "host/printer/file_printer.h"
#include "pc/dos.h"
#include "support/directory.h"
#include "support/scratch_dir.h"
#include "support/sim_pc.h"

namespace {

namespace fs = std::filesystem;

std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

using FilePrinterTest = test::ScratchDirTest;

TEST_F(FilePrinterTest, AppendsWithoutTruncating) {
  const fs::path path = dir_ / "out.prn";
  std::ofstream(path, std::ios::binary) << "earlier\r\n";
  {
    host::FilePrinter printer(path.string(), host::kPrinterTimeoutMs);
    EXPECT_TRUE(printer.Write(Bytes("one\xC4\r\n")));
    EXPECT_TRUE(printer.EndJob());
  }
  host::FilePrinter again(path.string(), host::kPrinterTimeoutMs);
  EXPECT_TRUE(again.Write(Bytes("two\r\n")));
  EXPECT_EQ(test::Contents(path), "earlier\r\none\xC4\r\ntwo\r\n");
}

TEST_F(FilePrinterTest, EveryWriteFailsWhenTheFileCannotTakeIt) {
  // A link planted in the file's place, a missing directory, a full device.
  fs::create_symlink(dir_ / "target", dir_ / "link");
  for (const fs::path& path : {dir_ / "link", dir_ / "missing" / "out.prn", fs::path("/dev/full")}) {
    host::FilePrinter printer(path.string(), host::kPrinterTimeoutMs);
    EXPECT_FALSE(printer.Write(Bytes("line\r\n"))) << path;
    EXPECT_FALSE(printer.Write(Bytes("line\r\n"))) << path;
  }
  EXPECT_FALSE(fs::exists(dir_ / "target"));
}

// A pipe whose reader stops reading: the write gives up after the timeout;
// a reader that is gone: at once.
TEST_F(FilePrinterTest, APipeThatTakesNothingFailsInBoundedTime) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  host::FilePrinter printer(fifo.string(), 300);
  const std::string block(1 << 20, 'x');  // more than any pipe holds
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(printer.Write(Bytes(block)));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_LT(waited, std::chrono::seconds(5));
  close(reader);
  signal(SIGPIPE, SIG_IGN);  // as the programs have it
  const auto again = std::chrono::steady_clock::now();
  EXPECT_FALSE(printer.Write(Bytes(block)));  // EPIPE, not a wait
  EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::milliseconds(250));
}

TEST(CupsPrinterText, CodePage437AsUtf8WithTheLineEndsKept) {
  EXPECT_EQ(host::PrinterTextUtf8(Bytes("A\xDA\xC4\xBF \xB3\x82\xE1\x7F\r\n")),
            "A\u250C\u2500\u2510 \u2502\u00E9\u00DF\u2302\r\n");
}

// LPT1 through DOS: a device in raw mode when asked, its writes and its
// commit reach the host's printer; no printer is an off-line one.
class CountingPrinter final : public pc::PrinterSink {
 public:
  bool Write(std::span<const uint8_t> bytes) override {
    text.append(bytes.begin(), bytes.end());
    return true;
  }
  bool EndJob() override { return ++jobs > 0; }
  std::string text;
  int jobs = 0;
};

TEST(PrinterDevice, DosHandleOnLpt1) {
  CountingPrinter printer;
  pc::Config config;
  config.printer = &printer;
  test::SimPc pc(config);
  namespace dos = pc::dos;

  const auto h = dos::Open("lpt1", dos::Access::Write);
  ASSERT_TRUE(h);
  EXPECT_EQ(dos::GetDeviceInfo(*h), 0x80C0);
  EXPECT_FALSE(dos::SetDeviceInfo(*h, 0x80E0));
  EXPECT_EQ(dos::LastError(), dos::kInvalidData);
  EXPECT_TRUE(dos::SetDeviceInfo(*h, 0x00E0));
  EXPECT_EQ(dos::GetDeviceInfo(*h), 0x80E0);
  EXPECT_EQ(dos::Write(*h, "abc\r\n", 5), 5);
  EXPECT_TRUE(dos::Commit(*h));
  EXPECT_EQ(printer.text, "abc\r\n");
  EXPECT_EQ(printer.jobs, 1);
  char byte;
  EXPECT_FALSE(dos::Read(*h, &byte, 1));

  pc::Config offline;
  test::SimPc pc2(offline);
  const auto h2 = dos::Open("PRN", dos::Access::Write);
  ASSERT_TRUE(h2);
  EXPECT_FALSE(dos::Write(*h2, "abc\r\n", 5));
  EXPECT_EQ(dos::LastError(), dos::kWriteFault);
  EXPECT_TRUE(dos::Commit(*h2));  // nothing was printed, nothing to finish
}

}  // namespace
