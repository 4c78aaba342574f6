// The RAD version 1 reader: a file the engine plays gives its body; each
// fault is refused at its offset; what the engine skips is reported.
#include "rad_reader.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

// ReadRad takes bytes; this copies a test file's characters into that vector.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(RadReader, AWellFormedFileGivesItsBody) {
  const std::string file = content_test::RadFile();
  const tunes::RadTune rad = tunes::ReadRad(Bytes(file));
  EXPECT_TRUE(rad.faults.empty());
  EXPECT_TRUE(rad.unplayed.empty());
  // The body is everything after the first 17 bytes.
  EXPECT_EQ(rad.body, Bytes(file.substr(17)));
}

TEST(RadReader, FaultsAndSkippedPartsAreReportedAtTheirOffsets) {
  struct Case {
    size_t at;
    std::string bytes;  // written over the file at `at`; empty: the file cut there
    size_t offset;
    std::string message;
    // true: a fault, which must also leave the body empty; false: a part the engine skips, with
    // the body still given.
    bool fault;
  };
  const std::vector<Case> cases = {
      {16, "\x20", 16, "RAD version 2.0; only version 1 plays", true},
      {18, "\x29", 18, "instrument number 41", true},
      {25, "", 19, "instrument 1 runs past the file's end", true},
      {31, std::string("\x02\x81", 2), 32, "the order list starts with a jump", true},
      {31, std::string("\x02\x00\x81", 3), 33, "go round in a loop", true},
      {31, std::string("\x02\x00\x85", 3), 33, "a jump to order position 5 of 2", true},
      {36, std::string("\x00\x02", 2), 36, "pattern 1 starts at byte 512, outside the pattern data", true},
      {90, std::string("\x03", 1), 90, "pattern 28 starts at byte 3, outside the pattern data", true},
      {104, "", 103, "pattern 1 runs past the file's end", true},
      {102, std::string("\x80\x80\x41\x14\x05", 5), 105, "pattern 1: effect 4 is not played", false},
      {98, std::string("\x80\x89\x41\x10", 4), 99, "pattern 0: channel 9", false},
      {98, std::string("\x80\x80\x4E\x10", 4), 100, "pattern 0: note value 14", false},
      {98, std::string("\x80\x80\x41\x30", 4), 101, "instrument 3 is used but not defined", false},
  };
  for (const Case& c : cases) {
    std::string file = content_test::RadFile();
    // With no bytes the file is cut at `at`; otherwise as many bytes are replaced as are written,
    // clipped at the file's end, so the file keeps its length unless the new bytes run past it.
    if (c.bytes.empty()) file.resize(c.at);
    else file.replace(c.at, std::min(c.bytes.size(), file.size() - c.at), c.bytes);
    const tunes::RadTune rad = tunes::ReadRad(Bytes(file));
    // The case's kind selects the list; it must hold exactly one note, whose offset must match
    // exactly and whose message must contain the case's text.
    const auto& notes = c.fault ? rad.faults : rad.unplayed;
    ASSERT_EQ(notes.size(), 1u) << c.message;
    EXPECT_EQ(notes[0].offset, c.offset) << c.message;
    EXPECT_NE(notes[0].message.find(c.message), std::string::npos) << notes[0].message;
    EXPECT_EQ(rad.body.empty(), c.fault) << c.message;
  }
}

}  // namespace
