// The tune text form and the bodies it compiles to.
#include "tune_compiler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Checks the tune compiler three ways. A small text tune must compile to an exact byte body. Each
// kind of bad input must throw a runtime_error that names its fault, and most of the messages also
// name the line. A rad line must copy a file's body from after its 17-byte header, and refuse a
// file with the other header byte or one cut short. The expected bytes are written out by hand in
// the order the compiler lays them down: flags, description, instruments, order list, a 64-byte
// pattern table, then the pattern lines.
TEST(TuneCompiler, LaysTheBodyOutFromTheFlagsByteOn) {
  const tunes::CompiledTune t = tunes::CompileTune(
      "# a comment\n"
      "title Tiny\n"
      "description ab\n"
      "speed 3\n"
      "timer slow\n"
      "instrument 17  01 02 03 04 05 06 07 08 09 0A 0B\n"
      "order 1 jump:0\n"
      "pattern 1\n"
      "00 | 2 C#4 17 --- | 8 off -- A05\n"
      "05 | 0 C-8 -- ---\n");
  EXPECT_EQ(t.title, "Tiny");
  // 0xC3 is 0x80 for a description, 0x40 for the slow timer and speed 3 in the low five bits. Each
  // instrument is its number followed by eleven bytes, and the list ends in 0. The order list is
  // its length, then pattern 1, then jump:0 written as 0x80.
  std::vector<uint8_t> expected = {0xC3, 'a',  'b', 0,                               // flags, description
                                   17,   1,    2,   3, 4, 5, 6, 7, 8, 9, 10, 11, 0,  // instruments
                                   2,    0x01, 0x80};                                // order list
  std::vector<uint8_t> table(64, 0);
  // The table holds 32 little-endian words, so pattern 1's word sits at bytes 2 and 3. The word is
  // the data's offset in the body plus 17 for the file header: 20 + 64 + 17 = 101, which leaves
  // the high byte 0.
  table[2] = static_cast<uint8_t>(expected.size() + 64 + 17);  // pattern 1's word
  expected.insert(expected.end(), table.begin(), table.end());
  // A line byte carries the line number, with 0x80 set on the last line. An entry byte carries the
  // channel, with 0x80 set on the last entry. The note byte's top bit and the high nibble of the
  // next byte make the instrument: 0x10 + 1 = 17. A nonzero effect nibble adds a parameter byte.
  expected.insert(expected.end(), {0x00, 0x02, 0xC1, 0x10,    // line 0: C#4, instrument 17
                                   0x88, 0x0F, 0x0A, 0x05,    // last entry: key-off, A05
                                   0x85, 0x80, 0x7C, 0x00});  // last line 5: C-8 = note 12 block 7
  EXPECT_THAT(t.body, ElementsAreArray(expected));
}

TEST(TuneCompiler, NamesTheLineAtFault) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"title T\nspeed 1\ntempo 3\n", "line 3: unknown keyword 'tempo'"},
      {"title T\nspeed 1\norder 0\npattern 0\n00 | 0 H-4 -- ---\n", "line 5: bad note 'H-4'"},
      {"title T\nspeed 1\norder 0\npattern 0\n00 | 0 C-0 -- ---\n", "line 5: note out of range"},
      {"title T\nspeed 1\norder 0\npattern 0\n00 | 9 C-4 -- ---\n", "line 5: bad channel"},
      {"title T\nspeed 1\norder 0\npattern 0\n00 | 0 --- 17 ---\n", "line 5: instrument 16-31"},
      {"title T\nspeed 1\norder 0\npattern 0\n05 | 0 C-4 -- ---\n03 | 0 C-4 -- ---\n",
       "line 6: lines must ascend"},
      {"title Thirty characters long, or more\n", "line 1: a title has 1 to 29"},
      {"title T\nspeed 1\norder 1\npattern 0\n00 | 0 C-4 -- ---\n", "absent pattern 1"},
      {"title T\nspeed 1\norder jump:0 0\npattern 0\n00 | 0 C-4 -- ---\n", "starts with a pattern"},
      {"title T\norder 0\npattern 0\n00 | 0 C-4 -- ---\n", "no speed"},
  };
  // Each case must throw, and only the substring is matched. The last three messages carry no line
  // number because they come from checks made after the whole text is read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      tunes::CompileTune(c.text);
      ADD_FAILURE() << "compiled";
    } catch (const std::runtime_error& e) { EXPECT_THAT(e.what(), HasSubstr(c.message)); }
  }
}

TEST(TuneCompiler, TakesTheBodyOfARadFile) {
  // The process id in the name keeps concurrent runs out of each other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zul-rad-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Speed 2, no instruments, the order 0, pattern 0 at file offset 85: one line.
  std::string body("\x02\x00\x01\x00", 4);
  // The table starts at body offset 4, so its data starts at 68, and 68 + 17 = 85 = 0x55. The data
  // is one last line holding one last entry on channel 0 with note byte 0x41.
  body += '\x55' + std::string(63, '\0') + "\x80\x80\x41";
  // Appended on its own because the entry's zero instrument-and-effect byte cannot ride in a
  // string literal, which would end at it.
  body += '\0';
  // The same body goes into both files; only the byte after the 16-character signature differs,
  // 0x10 here and 0x21 in old.rad.
  std::ofstream(dir / "good.rad", std::ios::binary) << "RAD by REALiTY!!" << '\x10' << body;
  std::ofstream(dir / "old.rad", std::ios::binary) << "RAD by REALiTY!!" << '\x21' << body;
  // The compiled body must equal the file's bytes after the 17-byte header, unchanged.
  const tunes::CompiledTune t = tunes::CompileTune("title From the tracker\nrad good.rad\n", dir.string());
  EXPECT_EQ(std::string(t.body.begin(), t.body.end()), body);
  EXPECT_THROW(tunes::CompileTune("title Old\nrad old.rad\n", dir.string()), std::runtime_error);
  // The reader refuses a body the engine would read past.
  std::ofstream(dir / "cut.rad", std::ios::binary) << "RAD by REALiTY!!" << '\x10' << body.substr(0, 70);
  EXPECT_THROW(tunes::CompileTune("title Cut\nrad cut.rad\n", dir.string()), std::runtime_error);
  std::filesystem::remove_all(dir);
}

}  // namespace
