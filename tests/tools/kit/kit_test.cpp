// zulander-kit build: the shipped issue gives back the zulander the build
// made, byte for byte; a broken source gives exactly one file:line message,
// exit status 1 and no file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "fixture.h"

namespace {

namespace fs = std::filesystem;

// Every path the tests run or read is rooted in the build tree named by the ZUL_BUILD_DIR macro;
// kKit is the kit binary inside it.
const std::string kBuild = ZUL_BUILD_DIR;
const std::string kKit = kBuild + "/bin/zulander-kit";

// Binary mode keeps CR LF and every byte as written; a file that cannot be opened gives an empty
// string, not an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the kit with `args`; its standard error goes to `errors`.
int Kit(const std::string& args, std::string& errors) {
  // The file name carries the process id, so test processes running side by side write separate
  // files.
  const fs::path err = fs::temp_directory_path() / ("zul-kit-err-" + std::to_string(::getpid()));
  // The shell sends standard error to the file and throws standard output away; std::system
  // returns a wait status, not the exit code, so it is decoded below.
  const int status = std::system((kKit + " " + args + " 2>" + err.string() + " >/dev/null").c_str());
  errors = ReadAll(err);
  fs::remove(err);
  // A kit ended by a signal gives -1, which matches neither of the statuses 0 and 1 the tests
  // expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The shipped issue with the inputs its build makes.
const std::string kShippedIssue = std::string(ZUL_SOURCE_DIR) + "/data/content/magazine --input program=" + kBuild +
                                  "/data/program/zulprog.exe --input pictures=" + kBuild +
                                  "/data/pictures --input tunes=" + ZUL_SOURCE_DIR + "/data/tunes";

TEST(Kit, TheShippedIssueBuildsTheZulanderOfTheBuild) {
  const fs::path out = fs::temp_directory_path() / ("zul-kit-zulander-" + std::to_string(::getpid()));
  std::string errors;
  // On failure the assertion prints the kit's whole standard error.
  ASSERT_EQ(Kit("build " + kShippedIssue + " --player " + kBuild + "/bin/zulander -o " + out.string(), errors), 0)
      << errors;
  const std::string built = ReadAll(out), shipped = ReadAll(kBuild + "/bin/zulander");
  fs::remove(out);
  // The tables compiled into zulander equal those the kit writes, and the
  // region is the one zul-content makes for the tests.
  EXPECT_TRUE(built == shipped);
  const std::string region = ReadAll(kBuild + "/data/content/region.bin");
  // The player must end with exactly the bytes of region.bin: its last region.size() bytes are
  // compared.
  EXPECT_EQ(shipped.substr(shipped.size() - region.size()), region);
}

// The page is the web build's files and a program file of the issue's
// tables ahead of its region (tests/web/kit_page_test.js shows it in a
// browser); what is not a web build is refused, and nothing written.
TEST(Kit, AWebPageIsTheWebBuildWithTheIssuesProgramFile) {
  const fs::path dir = fs::temp_directory_path() / ("zul-kit-web-" + std::to_string(::getpid()));
  // Each page file is written holding only its own name, so the check after the build shows that
  // each was copied under that name and unchanged.
  const std::vector<std::string> page_files = {"index.html", "zulander-page.js", "sound-worklet.js", "zulander.js",
                                               "zulander.wasm"};
  fs::create_directories(dir / "build");
  for (const auto& name : page_files) std::ofstream(dir / "build" / name) << name;
  std::string errors;
  ASSERT_EQ(Kit("build " + kShippedIssue + " --web " + (dir / "page").string() + " --page " + (dir / "build").string(),
                errors),
            0)
      << errors;
  for (const auto& name : page_files) EXPECT_EQ(ReadAll(dir / "page" / name), name);
  const std::string file = ReadAll(dir / "page/zulander.dat");
  const std::string region = ReadAll(kBuild + "/data/content/region.bin");
  // The program file begins with the 8-byte tag ZULTABLE and ends with the region; the strict size
  // check comes first, so substr is never given an offset past the end and the tables take at
  // least one byte ahead of the region.
  EXPECT_EQ(file.substr(0, 8), "ZULTABLE");
  ASSERT_GT(file.size(), region.size());
  EXPECT_TRUE(file.substr(file.size() - region.size()) == region);

  // Without one of the five files the build folder is no longer a web build; the kit must then
  // exit with 1, say why and write no zulander.dat into the new target.
  fs::remove(dir / "build/zulander.wasm");
  EXPECT_EQ(Kit("build " + kShippedIssue + " --web " + (dir / "other").string() + " --page " +
                    (dir / "build").string(),
                errors),
            1);
  EXPECT_NE(errors.find("not a web build of the magazine"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(dir / "other/zulander.dat"));
  fs::remove_all(dir);
}

class BrokenIssue : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("zul-kit-issue-" + std::to_string(::getpid()));
  // TearDown runs even after an ASSERT ends the test early, so the issue folder is always removed.
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(BrokenIssue, EachFaultGivesOneMessageAndNoFile) {
  struct Case {
    std::string file, from, to;
    std::string message;  // after the folder
  };
  // The last @day block of w5.zt; the case deletes it, which leaves six days.
  const std::string seven_days = "@day \"January 24\"\nEntry.\n";
  // A case edits one file: the last occurrence of `from` becomes `to`, or, with `from` empty, the
  // whole file becomes `to`. In the prog.exe case "MZ" plus 69998 bytes gives the 70000 of the
  // message; in p.zt, 401 lines of 80 bytes give 32080, one line over the 32,000-byte limit.
  const std::vector<Case> cases = {
      {"issue.zcm", "2 article a.zt", "2 article gone.zt", "issue.zcm:3: cannot read 'gone.zt'"},
      {"p.zt", "Plain words.\n", "@lines 401\n",
       "p.zt:1: a plain article has at most 32,000 bytes (400 lines); this one has 32080"},
      {"quiz.zt", "@choice d\n@row 102", "@row 102", "quiz.zt:75: a question has four choices, not 3"},
      {"ballot.zt", "@box choice\n@group", "@group",
       "ballot.zt:34: the ballot has five @group blocks of 4, 6, 4, 7 and 7 boxes"},
      {"song.rad", std::string("\x62\x00\x66", 3), std::string("\x62\x00\x70", 3),
       "song.rad:+36: pattern 1 starts at byte 112, outside the pattern data (bytes 98 to 105)"},
      {"title.png", "", content_test::PngFile(400, 300, 2),
       "issue.zcm:16: 'title.png' is 400x300 pixels; a picture is 320x200"},
      {"title.png", "", content_test::PngFile(320, 200, 300),
       "issue.zcm:16: 'title.png' has 300 colours; a picture has at most 256 (write `quantise` after it to "
       "reduce them)"},
      {"prog.exe", "", "MZ" + std::string(69998, '\x90'),
       "issue.zcm:11: the embedded program has 70000 bytes; it must have 1 to 64,000"},
      {"top.ans", " Article           Back\r\n", " Article           Back\r\n" + content_test::Repeat("\r\n", 22) + "X\r\n",
       "top.ans:26: art is taller than 25 rows"},
      {"w5.zt", seven_days, "", "w5.zt:11: a weekly section has seven @day markers, not 6"},
  };
  for (const Case& c : cases) {
    // The fixture is rebuilt for each case, so every case carries only its own fault.
    auto files = content_test::FixtureFiles();
    // Each case gets a 100-byte program, "MZ" and 98 bytes, unless the case replaces prog.exe
    // itself.
    files["prog.exe"] = "MZ" + std::string(98, '\x90');
    // operator[] makes an empty entry when no file of that name exists yet.
    std::string& text = files[c.file];
    if (c.from.empty()) {
      text = c.to;
    } else {
      // A `from` absent from the file stops the test, so a case whose text no longer matches
      // cannot pass without its fault.
      const auto at = text.rfind(c.from);
      ASSERT_NE(at, std::string::npos) << c.from;
      text.replace(at, c.from.size(), c.to);
    }
    content_test::WriteFiles(dir, files);
    const fs::path out = dir / "magazine";
    std::string errors;
    EXPECT_EQ(Kit("build " + dir.string() + " --input program=" + (dir / "prog.exe").string() + " -o " + out.string(),
                  errors),
              1)
        << c.message;
    // Exactly one line is allowed: the folder, a slash, the message and a newline; a second
    // message fails the comparison.
    EXPECT_EQ(errors, dir.string() + "/" + c.message + "\n");
    EXPECT_FALSE(fs::exists(out)) << c.message;
    // A half-written output under the .part name must not remain either.
    EXPECT_FALSE(fs::exists(out.string() + ".part")) << c.message;
  }
}

}  // namespace
