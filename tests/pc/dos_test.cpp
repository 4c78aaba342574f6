// DOS files and memory on the host.
#include "pc/dos.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/sim/sim_files.h"
#include "pc/console.h"
#include "pc/runtime.h"
#include "support/directory.h"
#include "support/sim_pc.h"

namespace {

namespace dos = pc::dos;

// Checks the DOS file and memory calls against real host files in a fresh temporary directory for
// each test, plus simulated disks that are full or read-only. Failed calls return a falsy result
// and leave their DOS error in LastError, which each check reads right after the call. Read-only
// attributes, links, and the running program's own file are refused whatever the host would allow.
// Handles 1 and 2 go to the configured console sink. The memory pool's capacity comes from Config.
class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep each test's directory apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("zul-dos-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  test::SimPc pc_;
  std::filesystem::path dir_;
};

TEST_F(DosFiles, WriteSeekReadRoundTrip) {
  const auto h = dos::Create(Path("f.bin"));
  ASSERT_TRUE(h);
  EXPECT_EQ(dos::Write(*h, "abcdef", 6), 6);
  // A file of 6 bytes, seeked to 4 before its end, lands at position 2.
  EXPECT_EQ(dos::Seek(*h, -4, dos::Origin::End), 2);
  char buffer[8] = {};
  EXPECT_EQ(dos::Read(*h, buffer, 8), 4);  // a short read at the end of the file
  EXPECT_STREQ(buffer, "cdef");
  EXPECT_TRUE(dos::Close(*h));
  // Closing twice fails the second time with kInvalidHandle.
  EXPECT_FALSE(dos::Close(*h));
  EXPECT_EQ(dos::LastError(), dos::kInvalidHandle);
}

TEST_F(DosFiles, FailuresCarryDosErrorCodes) {
  EXPECT_FALSE(dos::Open(Path("missing"), dos::Access::Read));
  EXPECT_EQ(dos::LastError(), dos::kFileNotFound);
  EXPECT_FALSE(dos::Delete(Path("missing")));
  EXPECT_EQ(dos::LastError(), dos::kFileNotFound);
  // Create never follows a link planted in the file's place.
  std::filesystem::create_symlink(Path("target"), Path("link"));
  EXPECT_FALSE(dos::Create(Path("link")));
  EXPECT_EQ(dos::LastError(), dos::kAccessDenied);
  // The link's target must not be created through it.
  EXPECT_FALSE(std::filesystem::exists(Path("target")));
}

TEST_F(DosFiles, TheProgramsOwnFileCannotBeWritten) {
  // A running program's file is busy; the sim's program file is modelled so.
  std::ofstream(Path("program")) << "the program";
  // A hard link names the same file, so the refusal must follow the file, not the path.
  std::filesystem::create_hard_link(Path("program"), Path("other-name"));
  pc::Config config;
  config.program_path = Path("program");
  test::SimPc pc(config);
  for (const char* name : {"program", "other-name"}) {
    EXPECT_FALSE(dos::Open(Path(name), dos::Access::Write)) << name;
    EXPECT_EQ(dos::LastError(), dos::kAccessDenied) << name;
    EXPECT_FALSE(dos::Open(Path(name), dos::Access::ReadWrite)) << name;
    EXPECT_EQ(dos::LastError(), dos::kAccessDenied) << name;
    EXPECT_FALSE(dos::Create(Path(name))) << name;
    EXPECT_EQ(dos::LastError(), dos::kAccessDenied) << name;
  }
  const auto h = dos::Open(Path("program"), dos::Access::Read);
  ASSERT_TRUE(h);
  char text[16] = {};
  // The program file can still be read; only opening it for writing is refused.
  EXPECT_EQ(dos::Read(*h, text, 15), 11);
  EXPECT_STREQ(text, "the program");
}

TEST_F(DosFiles, ReplaceTakesTheOldNameAndItsPermissionsButRefusesWhatCreateRefuses) {
  std::string temp;
  // CreateTemp picks a fresh name inside the given directory and reports it through temp.
  const auto h = dos::CreateTemp(dir_.string(), temp);
  ASSERT_TRUE(h);
  EXPECT_EQ(std::filesystem::path(temp).parent_path(), dir_);
  EXPECT_EQ(dos::Write(*h, "new", 3), 3);
  EXPECT_TRUE(dos::Commit(*h));
  EXPECT_TRUE(dos::Close(*h));

  // A link or a read-only file in the way refuses, as Create would.
  std::filesystem::create_symlink(Path("target"), Path("link"));
  EXPECT_FALSE(dos::Replace(temp, Path("link")));
  EXPECT_EQ(dos::LastError(), dos::kAccessDenied);
  std::ofstream(Path("old")) << "old";
  // Attribute 1 is read-only, so this replace fails the way Create on the file would.
  ASSERT_TRUE(dos::SetAttributes(Path("old"), 1));
  EXPECT_FALSE(dos::Replace(temp, Path("old")));
  EXPECT_EQ(dos::LastError(), dos::kAccessDenied);

  ASSERT_TRUE(dos::SetAttributes(Path("old"), 0));
  // The old file's permissions are set by hand, so the check after the replace shows the new file
  // took them over.
  std::filesystem::permissions(Path("old"),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_TRUE(dos::Replace(temp, Path("old")));
  // The temporary name is gone: its file now stands under the old name.
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_EQ(std::filesystem::status(Path("old")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::ifstream in(Path("old"));
  std::string text;
  in >> text;
  EXPECT_EQ(text, "new");
}

// DOS's own rule, whatever the host allows (root may write any file): a
// read-only file is not truncated, opened for writing or deleted.
TEST_F(DosFiles, AReadOnlyFileIsNeitherTruncatedNorOpenedForWritingNorDeleted) {
  std::ofstream(Path("ro")) << "keep";
  ASSERT_TRUE(dos::SetAttributes(Path("ro"), 1));
  EXPECT_FALSE(dos::Create(Path("ro")));
  EXPECT_EQ(dos::LastError(), dos::kAccessDenied);
  for (const dos::Access access : {dos::Access::Write, dos::Access::ReadWrite}) {
    EXPECT_FALSE(dos::Open(Path("ro"), access));
    EXPECT_EQ(dos::LastError(), dos::kAccessDenied);
  }
  EXPECT_FALSE(dos::Delete(Path("ro")));
  EXPECT_EQ(dos::LastError(), dos::kAccessDenied);
  const auto h = dos::Open(Path("ro"), dos::Access::Read);
  ASSERT_TRUE(h);
  EXPECT_TRUE(dos::Close(*h));
  EXPECT_EQ(test::Contents(Path("ro")), "keep");

  ASSERT_TRUE(dos::SetAttributes(Path("ro"), 0));
  const auto created = dos::Create(Path("ro"));
  ASSERT_TRUE(created);
  EXPECT_TRUE(dos::Close(*created));
  // Create on a writable file truncates it to empty.
  EXPECT_EQ(test::Contents(Path("ro")), "");
  EXPECT_TRUE(dos::Delete(Path("ro")));
}

// Standard output and error are the back end's console, never a file.
TEST(DosConsole, TextOutputAndTheStandardHandlesReachTheConsole) {
  struct Captured : pc::ConsoleSink {
    void Output(std::string_view text) override { output += text; }
    void Error(std::string_view text) override { error += text; }
    std::string output, error;
  } console;
  pc::Config config;
  config.console = &console;
  test::SimPc pc(config);
  // WriteLine adds the newline; the Write calls pass their bytes as given.
  pc::WriteLine("VGA Required");
  EXPECT_EQ(dos::Write(1, "out ", 4), 4);
  EXPECT_EQ(dos::Write(2, "damaged\n", 8), 8);
  EXPECT_EQ(console.output, "VGA Required\nout ");
  EXPECT_EQ(console.error, "damaged\n");
}

TEST(DosLimits, FullDiskAndReadOnlyDirectory) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zul-dos-limits-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path home = std::filesystem::current_path();
  // The simulated files work on relative names, so the directory is entered for the block and left
  // afterwards.
  std::filesystem::current_path(dir);
  {
    host::sim::SimFiles files({.free_bytes = 5});
    pc::Config config;
    config.files = &files;
    test::SimPc pc(config);
    const auto h = dos::Create("f");
    ASSERT_TRUE(h);
    EXPECT_EQ(dos::Write(*h, "abc", 3), 3);
    // With 5 free bytes, after 3 are written only 2 of the 4 fit. The call fails with kDiskFull,
    // yet the file ends at 5 bytes, so the part that fit is kept.
    EXPECT_FALSE(dos::Write(*h, "defg", 4));  // two bytes fit
    EXPECT_EQ(dos::LastError(), dos::kDiskFull);
    EXPECT_TRUE(dos::Close(*h));
    EXPECT_EQ(std::filesystem::file_size("f"), 5u);
  }
  {
    host::sim::SimFiles files({.read_only_dir = true});
    pc::Config config;
    config.files = &files;
    test::SimPc pc(config);
    std::string temp;
    EXPECT_FALSE(dos::CreateTemp("", temp));
    EXPECT_FALSE(dos::Create("g"));
    EXPECT_FALSE(dos::Delete("f"));
    EXPECT_FALSE(dos::Replace("f", "h"));
    EXPECT_EQ(dos::LastError(), dos::kAccessDenied);
    // The read-only directory refuses new names, deletes and replaces, but recreating an existing
    // file changes no entry and is allowed.
    const auto h = dos::Create("f");  // an existing file can still be written
    ASSERT_TRUE(h);
    EXPECT_TRUE(dos::Close(*h));
  }
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
}

TEST(DosMemory, PoolOfTheConfiguredSize) {
  pc::Config config;
  config.dos_memory_kb = 160;
  test::SimPc pc(config);
  // 0x1000 units of 16 bytes is 64 KB, so two blocks use 128 of the 160 KB and a third does not
  // fit.
  uint8_t* a = dos::Allocate(0x1000);
  uint8_t* b = dos::Allocate(0x1000);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(dos::Allocate(0x1000), nullptr);  // 32 KB left
  a[0xFFFF] = 1;                              // the whole block is usable
  EXPECT_TRUE(dos::Free(a));
  // The freed block is handed out again at the same address.
  EXPECT_EQ(dos::Allocate(0x1000), a);
  // Only a block's start address frees it; a pointer inside the block is refused.
  EXPECT_FALSE(dos::Free(a + 16));
}

}  // namespace
