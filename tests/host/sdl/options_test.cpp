// The command line of `zulander`: argument lists and what they give, and the
// real program's --help and usage error.
#include "host/sdl/options.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using host::sdl::Options;
using host::sdl::ParseOptions;

// One argument list and what it should give. `want` is compared only when `error` is empty, so
// error cases leave it at its defaults.
struct Case {
  std::vector<std::string_view> args;
  Options want;
  std::string error;  // not empty: the usage error expected
};

// Starts from a default Options and lets a captureless lambda, which converts to this function
// pointer, set just the fields a case changes.
Options With(void (*set)(Options&)) {
  Options o;
  set(o);
  return o;
}

// Values are accepted both as a separate argument and after '='. A switch given '=value' is an
// error, and so is a bare word, reported as an unknown option.
TEST(Options, ArgumentListsGiveTheirOptionsOrAUsageError) {
  const Case cases[] = {
      {{}, {}, ""},
      {{"--help"}, With([](Options& o) { o.help = true; }), ""},
      {{"-h"}, With([](Options& o) { o.help = true; }), ""},
      {{"--version"}, With([](Options& o) { o.version = true; }), ""},
      {{"--fullscreen", "--mute"}, With([](Options& o) { o.fullscreen = o.mute = true; }), ""},
      {{"--gpu"}, With([](Options& o) { o.gpu = true; }), ""},
      {{"--scale", "2"}, With([](Options& o) { o.scale = 2; }), ""},
      {{"--scale=8"}, With([](Options& o) { o.scale = 8; }), ""},
      {{"--window", "800x600"}, With([](Options& o) { o.window_w = 800, o.window_h = 600; }), ""},
      {{"--printer", "out.txt", "--fullscreen"},
       With([](Options& o) { o.printer = "out.txt", o.fullscreen = true; }),
       ""},
      {{"--printer=lp"}, With([](Options& o) { o.printer = "lp"; }), ""},
      {{"--bogus"}, {}, "unknown option --bogus"},
      {{"article.txt"}, {}, "unknown option article.txt"},
      {{"--scale"}, {}, "--scale needs a value"},
      {{"--scale", "0"}, {}, "--scale takes a whole number from 1 to 8"},
      {{"--scale", "9"}, {}, "--scale takes a whole number from 1 to 8"},
      {{"--scale", "2x"}, {}, "--scale takes a whole number from 1 to 8"},
      {{"--window", "800"}, {}, "--window takes WIDTHxHEIGHT, each 160..16384 pixels"},
      {{"--window", "100x100"}, {}, "--window takes WIDTHxHEIGHT, each 160..16384 pixels"},
      {{"--window", "x600"}, {}, "--window takes WIDTHxHEIGHT, each 160..16384 pixels"},
      {{"--scale", "2", "--window", "800x600"}, {}, "--scale and --window cannot be used together"},
      {{"--printer", ""}, {}, "--printer needs a destination"},
      {{"--mute=yes"}, {}, "--mute takes no value"},
  };
  // The error is checked first. When an error is expected, the options are not compared, since
  // nothing fixes their values then.
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.args);
    const host::sdl::ParsedOptions got = ParseOptions(c.args);
    EXPECT_EQ(got.error, c.error) << label;
    if (!c.error.empty()) continue;
    const Options& o = got.options;
    EXPECT_EQ(o.help, c.want.help) << label;
    EXPECT_EQ(o.version, c.want.version) << label;
    EXPECT_EQ(o.fullscreen, c.want.fullscreen) << label;
    EXPECT_EQ(o.mute, c.want.mute) << label;
    EXPECT_EQ(o.gpu, c.want.gpu) << label;
    EXPECT_EQ(o.scale, c.want.scale) << label;
    EXPECT_EQ(o.window_w, c.want.window_w) << label;
    EXPECT_EQ(o.window_h, c.want.window_h) << label;
    EXPECT_EQ(o.printer, c.want.printer) << label;
  }
}

// The status stays -1 when popen fails or the child did not exit normally.
struct RunResult {
  int status = -1;
  std::string out;
};

// Runs zulander with `args` (no display needed), stdout and stderr apart.
RunResult RunZulander(const std::string& args, bool want_stderr) {
  // env -u starts the program with no display at all. With "2>&1 >/dev/null", stderr goes into the
  // pipe before stdout is sent to /dev/null, so only stderr is read; otherwise stderr is dropped
  // and only stdout is read.
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + ZULANDER_PATH + " " + args +
                              (want_stderr ? " 2>&1 >/dev/null" : " 2>/dev/null");
  RunResult run;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return run;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
  const int status = pclose(p);
  // A death by signal gives -1, never a code that could match an expected exit status.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// --help writes the usage to stdout and exits 0. An unknown option writes "zulander: ", the
// message and the usage to stderr, and exits with kUsageExitCode.
TEST(Options, HelpPrintsTheUsageAndAnUnknownOptionIsAUsageError) {
  const RunResult help = RunZulander("--help", false);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, host::sdl::UsageText());

  const RunResult bad = RunZulander("--frobnicate", true);
  EXPECT_EQ(bad.status, host::sdl::kUsageExitCode);
  EXPECT_EQ(bad.out, std::string("zulander: unknown option --frobnicate\n") + host::sdl::UsageText());

  const RunResult version = RunZulander("--version", false);
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 matches only at the start, so this checks that the version line begins
  // with "zulander ".
  EXPECT_EQ(version.out.rfind("zulander ", 0), 0u) << version.out;
}

}  // namespace
