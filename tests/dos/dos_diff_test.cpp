// The child machine against DOSBox: each program here records the registers
// after every call (record.inc) in our machine and in DOSBox started
// headless, and the records are compared call by call. A difference passes
// only when the program's .known file lists it with its reason.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pc/child/dos_exec.h"
#include "support/child_process.h"
#include "support/directory.h"
#include "support/scratch_dir.h"
#include "support/sim_pc.h"

namespace {

namespace fs = std::filesystem;

// One test program. name and extension form its file name on the drive, and tail follows the name
// on the command line for both machines.
struct Program {
  const char* name;
  const char* extension;
  const char* tail;    // the command tail, as the shell passes it
  bool sub_directory;  // the drive holds SUB\INNER.TXT
};

// Only files needs the SUB directory, and only psp and mzload receive a command tail.
constexpr Program kPrograms[] = {
    {"keys", "com", "", false},   {"console", "com", "", false},        {"files", "com", "", true},
    {"memory", "com", "", false}, {"psp", "com", " one  TWO/3", false}, {"mzload", "exe", " x", false},
    {"timing", "com", "", false}, {"video", "com", "", false},          {"fault", "com", "", false},
};

// What a record holds besides the memory bytes that follow it.
constexpr const char* kFields[] = {"AX", "BX", "CX", "DX", "SI", "DI", "BP", "DS", "ES"};
// Register i is kFields[i] and is compared only when mask bit i is set.
constexpr size_t kRegisters = 9;
// The x86 carry flag is bit 0 of FLAGS and the zero flag is bit 6.
constexpr uint16_t kCarry = 0x0001, kZero = 0x0040;

// A record is a 32-byte header of little-endian words followed by memory bytes. The header holds
// index at 0, unused at 2, mask at 4, tolerance at 6, nine registers from 10, flags at 28 and the
// memory length at 30. The word at 8 is not read.
struct Record {
  uint16_t index, unused, mask, tolerance;
  uint16_t regs[kRegisters];
  uint16_t flags;
  std::string memory;
};

// exit_code stays -1 when the run did not confirm a code.
struct Outcome {
  std::vector<Record> records;
  int exit_code = -1;
};

// Little-endian 16-bit read; the caller keeps at + 1 inside the string.
uint16_t Word(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

// Parsing stops once fewer than 32 bytes remain. A header of length 4 puts the next record at 36.
// A memory length that runs past the end gets only the bytes left, since substr clamps, and then
// ends the loop.
std::vector<Record> ReadRecords(const fs::path& file) {
  const std::string s = test::Contents(file);
  std::vector<Record> records;
  for (size_t at = 0; at + 32 <= s.size();) {
    Record r{Word(s, at), Word(s, at + 2), Word(s, at + 4), Word(s, at + 6), {}, Word(s, at + 28), {}};
    for (size_t i = 0; i < kRegisters; ++i) r.regs[i] = Word(s, at + 10 + 2 * i);
    const uint16_t bytes = Word(s, at + 30);
    r.memory = s.substr(at + 32, bytes);
    at += 32 + bytes;
    records.push_back(std::move(r));
  }
  return records;
}

// The known differences beside a program: "INDEX FIELD reason", FIELD a
// register, CF, ZF, AL, BH, DH, MEM or COUNT (a record only one machine made), or "EXIT - reason" for the
// exit code; # starts a comment.
std::map<std::string, std::string> ReadKnown(const std::string& name) {
  // A missing .known file leaves the map empty. Keys look like "12 CF" or "EXIT -", and a repeated
  // key keeps its last reason.
  std::map<std::string, std::string> known;
  std::ifstream in(std::string(ZUL_DOS_DIFF_SOURCES) + "/" + name + ".known");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string index, field, reason;
    words >> index >> field;
    std::getline(words >> std::ws, reason);
    known[index + " " + field] = reason;
  }
  return known;
}

// Each machine gets its own copy of the drive, so RECORD.BIN and EXIT.TXT from one run never reach
// the other.
void PlantFixture(const Program& p, const fs::path& drive) {
  fs::create_directories(drive);
  fs::copy_file(fs::path(ZUL_DOS_DIFF_PROGRAMS) / (std::string(p.name) + "." + p.extension),
                drive / (std::string(p.name) + "." + p.extension));
  if (p.sub_directory) {
    fs::create_directory(drive / "SUB");
    std::ofstream(drive / "SUB" / "INNER.TXT") << "inner";
  }
}

// A non-zero exec error fails the test but still reads whatever records were written.
Outcome RunOurs(const Program& p, const fs::path& drive) {
  pc::Config config;
  config.child_drive = drive.string();
  test::SimPc machine(config, 60 * test::kSecond);
  Outcome run;
  const pc::dos::ExecResult result =
      pc::dos::Exec((drive / (std::string(p.name) + "." + p.extension)).string(), p.tail);
  EXPECT_EQ(result.error, 0) << p.name;
  run.exit_code = result.exit_code;
  run.records = ReadRecords(drive / "RECORD.BIN");
  return run;
}

// DOSBox without a window or sound, at a fixed speed, its settings in `dir`.
// The exit code is asked for as the one our machine gave: equal or not.
Outcome RunDosBox(const Program& p, const fs::path& dir, const fs::path& drive, int expected_exit) {
  std::ofstream(dir / "dosbox.conf") << "[sdl]\nfullscreen=false\noutput=surface\n"
                                        "[dosbox]\nmachine=svga_s3\nmemsize=16\n"
                                        "[cpu]\ncore=normal\ncputype=386\ncycles=fixed 20000\n"
                                        "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
                                        "[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\n";
  // IF ERRORLEVEL n holds for codes of n or more, so the nested pair holds only for exactly e.
  // With e = 3, EXIT.TXT appears only for code 3.
  const std::string e = std::to_string(expected_exit), next = std::to_string(expected_exit + 1);
  test::Child::Options options;
  // The dummy SDL drivers let DOSBox run without a display or sound, and HOME points its own files
  // into the scratch directory.
  options.env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + dir.string(), "DISPLAY"};
  options.cwd = dir;
  test::Child dosbox(
      {"dosbox", "-conf", (dir / "dosbox.conf").string(), "-c", "mount c \"" + drive.string() + "\"", "-c",
       "c:", "-c", std::string(p.name) + p.tail, "-c",
       "IF ERRORLEVEL " + e + " IF NOT ERRORLEVEL " + next + " ECHO SAME>EXIT.TXT", "-c", "exit"},
      options);
  Outcome run;
  // Going by the messages below, a negative status means a timeout and 127 means DOSBox could not
  // start.
  const int status = dosbox.Wait(std::chrono::seconds(30));
  if (status != 0) {
    ADD_FAILURE() << p.name << ": DOSBox "
                  << (status < 0      ? "did not end by itself within 30 s"
                      : status == 127 ? "could not be started: scripts/deps --test installs it"
                                      : "ended with " + std::to_string(status));
    // The outcome returned here has no records and exit code -1, so Compare reports it as well.
    return run;
  }
  // Without EXIT.TXT the code is -1, which never equals ours, so any mismatch is reported as a
  // difference.
  run.exit_code = fs::exists(drive / "EXIT.TXT") ? expected_exit : -1;
  run.records = ReadRecords(drive / "RECORD.BIN");
  return run;
}

struct Tally {
  int compared = 0, equal = 0, documented = 0;
};

// Which fields of a record pair differ.
std::vector<std::string> Differences(const Record& a, const Record& b) {
  std::vector<std::string> fields;
  if (a.memory != b.memory) fields.push_back("MEM");
  for (size_t i = 0; i < kRegisters; ++i) {
    if (!(a.mask & (1u << i))) continue;
    // The subtraction is done in int, so 0xFFFF against 0x0001 differs by 65534 rather than
    // wrapping around.
    const int diff = std::abs(int{a.regs[i]} - int{b.regs[i]});
    if (diff > (i == 0 ? a.tolerance : 0)) fields.push_back(kFields[i]);
  }
  if ((a.mask & 0x200) && (a.flags & kCarry) != (b.flags & kCarry)) fields.push_back("CF");
  if ((a.mask & 0x400) && (a.flags & kZero) != (b.flags & kZero)) fields.push_back("ZF");
  if ((a.mask & 0x800) && (a.regs[0] & 0xFF) != (b.regs[0] & 0xFF)) fields.push_back("AL");
  if ((a.mask & 0x1000) && (a.regs[1] >> 8) != (b.regs[1] >> 8)) fields.push_back("BH");
  if ((a.mask & 0x2000) && (a.regs[3] >> 8) != (b.regs[3] >> 8)) fields.push_back("DH");
  return fields;
}

// Shows six registers and the flags, plus at most 24 memory bytes in hex.
std::string Show(const Record& r) {
  char s[160];
  std::snprintf(s, sizeof s, "AX=%04X BX=%04X CX=%04X DX=%04X SI=%04X DI=%04X FL=%04X", r.regs[0], r.regs[1],
                r.regs[2], r.regs[3], r.regs[4], r.regs[5], r.flags);
  std::string text = s;
  if (!r.memory.empty()) {
    text += " mem";
    for (size_t i = 0; i < std::min<size_t>(r.memory.size(), 24); ++i) {
      std::snprintf(s, sizeof s, " %02X", static_cast<uint8_t>(r.memory[i]));
      text += s;
    }
  }
  return text;
}

// Records are paired by position. Each known entry excuses one difference and is then removed, so
// entries still left at the end are reported as no longer differing.
Tally Compare(const Program& p, const Outcome& ours, const Outcome& dosbox) {
  std::map<std::string, std::string> known = ReadKnown(p.name);
  Tally tally;
  auto difference = [&](const std::string& key, const std::string& what) {
    const auto it = known.find(key);
    if (it != known.end()) {
      ++tally.documented;
      known.erase(it);
    } else {
      ADD_FAILURE() << p.name << ": call " << key << " differs" << what;
    }
  };
  EXPECT_FALSE(dosbox.records.empty()) << p.name << ": DOSBox wrote no record";
  const size_t n = std::max(ours.records.size(), dosbox.records.size());
  for (size_t i = 0; i < n; ++i) {
    ++tally.compared;
    // When one side runs out, one COUNT difference is reported and the rest are counted without
    // checking. With 10 records against 12, i = 10 adds 1 + 1, making 12 compared.
    if (i >= ours.records.size() || i >= dosbox.records.size()) {
      difference(
          std::to_string(i) + " COUNT",
          std::string(i >= ours.records.size() ? "DOSBox" : "our machine") + " went on past this call");
      tally.compared += static_cast<int>(n - i) - 1;
      break;
    }
    const Record &a = ours.records[i], &b = dosbox.records[i];
    const std::vector<std::string> fields = Differences(a, b);
    if (fields.empty()) {
      ++tally.equal;
      continue;
    }
    for (const std::string& f : fields) {
      difference(std::to_string(i) + " " + f, "\n  ours:   " + Show(a) + "\n  DOSBox: " + Show(b));
    }
  }
  // The exit code counts as one more comparison.
  ++tally.compared;
  if (ours.exit_code == dosbox.exit_code) {
    ++tally.equal;
  } else {
    difference("EXIT -", ": ours " + std::to_string(ours.exit_code) + ", DOSBox another");
  }
  for (const auto& [key, reason] : known)
    ADD_FAILURE() << p.name << ": " << key << " no longer differs: " << reason;
  return tally;
}

class DosDiff : public test::ScratchDirTest {};

TEST_F(DosDiff, EveryCallAnswersAsInDosBoxOrIsADocumentedDifference) {
  Tally total;
  for (const Program& p : kPrograms) {
    const fs::path ours_drive = dir_ / p.name / "ours", dosbox_drive = dir_ / p.name / "dosbox";
    PlantFixture(p, ours_drive);
    PlantFixture(p, dosbox_drive);
    const Outcome ours = RunOurs(p, ours_drive);
    // DOSBox is given our exit code to test against, so its own code is known only as equal or
    // not.
    const Outcome dosbox = RunDosBox(p, dir_ / p.name, dosbox_drive, ours.exit_code);
    const Tally t = Compare(p, ours, dosbox);
    std::printf("%-8s %3d calls compared, %3d equal, %2d documented differences\n", p.name, t.compared,
                t.equal, t.documented);
    total.compared += t.compared;
    total.equal += t.equal;
    total.documented += t.documented;
  }
  std::printf("all      %3d calls compared, %3d equal, %2d documented differences\n", total.compared,
              total.equal, total.documented);
}

}  // namespace
