// The sim's script language: parsing and errors.
#include "host/sim/script.h"

#include <gtest/gtest.h>

namespace {

using host::sim::ParseDuration;
using host::sim::ParseScript;

// The results are in nanoseconds, so 1.5s gives 1'500'000'000. The largest value accepted is
// 1000000s, which is 10^15 ns. One more second, or 1000000001ms (1000000.001 s), is refused.
TEST(ScriptDuration, AcceptsMillisecondsAndSeconds) {
  EXPECT_EQ(ParseDuration("250ms"), 250'000'000);
  EXPECT_EQ(ParseDuration("2s"), 2'000'000'000);
  EXPECT_EQ(ParseDuration("1.5s"), 1'500'000'000);
  EXPECT_EQ(ParseDuration(".5s"), 500'000'000);
  EXPECT_EQ(ParseDuration("1000000s"), 1'000'000'000'000'000);
  // Only an unsigned decimal number passes, with an optional fraction, an optional leading point
  // and a unit of ms or s right after it. Exponents, hex, signs, NaN and infinity spellings, a
  // space before the unit, a second point and values past the cap all fail.
  for (const char* bad : {"", "s", "ms", "10", "-1s", "2 s", "abcs", "1e9s", "1e3s", "nans", "NaNs", "infs",
                          "+1s", "0x10s", "1.2.3s", ".s", "1000001s", "1000000001ms"}) {
    EXPECT_FALSE(ParseDuration(bad)) << bad;
  }
}

TEST(ScriptParser, ReadsEveryCommand) {
  std::string error;
  const auto commands = ParseScript(
      "# a comment\n"
      "wait 250ms\n"
      "key Esc   # trailing comment\n"
      "type \"Hello, #1!\"\n"
      "hold Down 2s\n"
      "mouse move 0 -100\n"
      "mouse click left 10 13\n"
      "until \"Zulander\" 5s\n"
      "expect \"a b\"\n"
      "expect-not \"c\"\n"
      "shot menu\n",
      error);
  ASSERT_TRUE(commands) << error;
  ASSERT_EQ(commands->size(), 10u);
  EXPECT_EQ((*commands)[2].args[0], "Hello, #1!");
  EXPECT_EQ((*commands)[3].duration_ns, 2'000'000'000);
  EXPECT_EQ((*commands)[6].duration_ns, 5'000'000'000);
  EXPECT_EQ((*commands)[9].line, 11);
}

// A CR before each LF is dropped, so the last argument on each line comes out clean, as Esc and 25
// show.
TEST(ScriptParser, AcceptsCrLfLineEnds) {
  std::string error;
  const auto commands = ParseScript("wait 1s\r\nkey Esc\r\nmouse click left 80 25\r\n", error);
  ASSERT_TRUE(commands) << error;
  ASSERT_EQ(commands->size(), 3u);
  EXPECT_EQ((*commands)[1].args[0], "Esc");
  EXPECT_EQ((*commands)[2].x, 80);
  EXPECT_EQ((*commands)[2].y, 25);
}

TEST(ScriptParser, ReportsTheLineOfAnError) {
  const char* cases[][2] = {
      {"wait 1s\nwiat 2s\n", "line 2: unknown command wiat"},
      {"key Foo\n", "line 1: key: unknown key"},
      {"type \"open\n", "line 1: unterminated quote"},
      {"\n\nhold Down\n", "line 3: hold: wrong number of arguments"},
      {"mouse click middle\n", "line 1: mouse: expects 'move DX DY' or 'click left|right [COL ROW]'"},
      {"until \"x\" soon\n", "line 1: bad duration soon"},
      {"type \"\xE9\"\n", "line 1: type: no key for '\xE9'"},
      {"wait nans\n", "line 1: bad duration nans"},
      {"mouse move 99999999999 0\n", "line 1: mouse move: DX and DY take -32767..32767"},
      {"mouse move 0 -32768\n", "line 1: mouse move: DX and DY take -32767..32767"},
      {"mouse click left 81 1\n", "line 1: mouse click: COL takes 1..80 and ROW 1..25"},
      {"mouse click left 1 0\n", "line 1: mouse click: COL takes 1..80 and ROW 1..25"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c[0], error)) << c[0];
    EXPECT_EQ(error, c[1]);
  }
}

}  // namespace
