// The child's drive: what DOS names resolve to on the host, from the root
// and from a subdirectory.
#include "pc/drive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/scratch_dir.h"
#include "support/sim_pc.h"

namespace {

namespace fs = std::filesystem;

// Before each test, the fixture builds Sub/deeper, Sub/Notes.txt and long.name.txt in the scratch
// directory and points the child's drive at it, so each test must construct its SimPc from config_
// after SetUp has run.
class Drive : public test::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    fs::create_directories(dir_ / "Sub" / "deeper");
    std::ofstream(dir_ / "Sub" / "Notes.txt") << "x";
    std::ofstream(dir_ / "long.name.txt") << "x";  // no DOS name: never seen
    config_.child_drive = dir_.string();
  }

  // The host path below the drive, or "error N", or "device N".
  static std::string Where(const pc::drive::Resolved& r, const fs::path& root) {
    // The error is checked first and the device second, so a host path is reported only when both
    // are unset; for example, a host path of dir_/Sub/Notes.txt reports as "Sub/Notes.txt".
    if (r.error) return "error " + std::to_string(r.error);
    if (r.device) return "device " + std::to_string(static_cast<int>(*r.device));
    return fs::relative(r.host_path, root).string();
  }

  pc::Config config_;
};

// Each case resolves either from the root or from Sub as the current directory, so "C:NEW" lands
// in Sub/NEW while "\NEW" lands at the root. Names that already exist come back in the host's
// case, and new ones come back in upper case, cut to 8.3. Leaving the root, naming another drive,
// empty or missing components, a file used as a directory, or a tab or wildcard all give error 3.
// Device names are found in any existing directory, whatever their extension.
TEST_F(Drive, NamesResolveInDosTermsInsideTheDrive) {
  test::SimPc machine(config_);
  const pc::drive::Directory sub = {"Sub"};
  const struct {
    const char* name;
    bool from_sub;
    const char* want;
  } cases[] = {
      {"new.txt", false, "NEW.TXT"},
      {"C:\\Sub\\NOTES.TXT", false, "Sub/Notes.txt"},
      {"c:/sub/notes.txt", false, "Sub/Notes.txt"},
      {"notes.txt", true, "Sub/Notes.txt"},
      {"\\NEW", true, "NEW"},
      {"C:NEW", true, "Sub/NEW"},
      {"..\\A.B", true, "A.B"},
      {"DEEPER\\..\\..\\X", true, "X"},
      {"LongFileName.Text", false, "LONGFILE.TEX"},
      {"END.", false, "END"},
      {"LONG.NAM", false, "LONG.NAM"},  // long.name.txt is not it
      {"..\\..\\X", true, "error 3"},
      {"C:..", false, "error 3"},
      {"C:\\..\\X", false, "error 3"},
      {"A:\\X", false, "error 3"},
      {"SUB\\\\X", false, "error 3"},
      {"NOSUCH\\X", false, "error 3"},
      {"SUB\\NOTES.TXT\\X", false, "error 3"},
      {"", false, "error 3"},
      {"\\", false, "error 3"},
      {"A\tB", false, "error 3"},
      {"A*", false, "error 3"},
      {"..", true, "error 5"},
      {"NUL", false, "device 1"},
      {"nosuch\\NUL", false, "error 3"},
      {"SUB\\con.txt", false, "device 0"},
      {"LPT1:", false, "device 2"},
      {"COM4", true, "device 1"},
  };
  // Streaming the name makes a failure report which table row it came from.
  for (const auto& c : cases) {
    EXPECT_EQ(Where(pc::drive::Resolve(c.name, c.from_sub ? sub : pc::drive::Directory{}), dir_), c.want)
        << c.name;
  }
}

TEST_F(Drive, ChdirReachesRealDirectoriesOnlyAndSearchMatchesAsDos) {
  test::SimPc machine(config_);
  // The link points at a real directory, yet ResolveDirectory must still refuse it.
  fs::create_directory_symlink(dir_ / "Sub", dir_ / "LINK");
  EXPECT_EQ(pc::drive::ResolveDirectory("sub\\DEEPER\\", {}).directory,
            (pc::drive::Directory{"Sub", "deeper"}));
  EXPECT_EQ(pc::drive::ResolveDirectory("C:", {"Sub"}).directory, pc::drive::Directory{"Sub"});
  EXPECT_EQ(pc::drive::ResolveDirectory("\\", {"Sub"}).directory, pc::drive::Directory{});
  EXPECT_EQ(pc::drive::ResolveDirectory("LINK", {}).error, 3);
  EXPECT_EQ(pc::drive::ResolveDirectory("SUB\\NOTES.TXT", {}).error, 3);
  EXPECT_EQ(pc::drive::ResolveDirectory("..", {}).error, 3);
  // No current directory longer than DOS's 63 characters.
  fs::path deep = dir_;
  std::string name;
  for (int i = 0; i < 8; ++i) {
    deep /= "DIRECTRY";
    name += "DIRECTRY\\";
  }
  fs::create_directories(deep);
  EXPECT_EQ(pc::drive::ResolveDirectory(name.substr(0, 62), {}).error, 0);
  EXPECT_EQ(pc::drive::ResolveDirectory(name, {}).error, 3);

  // Each name is followed by a space, so a result with one match still ends in a space.
  const auto names = [](const std::vector<pc::drive::Match>& matches) {
    std::string all;
    for (const auto& m : matches) all += m.dos_name + " ";
    return all;
  };
  EXPECT_EQ(names(pc::drive::Search({"Sub"}, "*.*")), "NOTES.TXT DEEPER ") << "in the host names' order";
  EXPECT_EQ(names(pc::drive::Search({"Sub"}, "*")), "DEEPER ") << "no extension";
  EXPECT_EQ(names(pc::drive::Search({"Sub"}, "N?TES.T*")), "NOTES.TXT ");
  // At the root, LINK and long.name.txt are both absent, so only the two real directories with DOS
  // names are listed.
  EXPECT_EQ(names(pc::drive::Search({}, "*.*")), "DIRECTRY SUB ") << "links and long names are not seen";
}

}  // namespace
