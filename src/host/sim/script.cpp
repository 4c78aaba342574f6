// The sim's script language: lines of text into checked commands. Every value
// a command carries is in range here, so running it cannot fail on its input.
#include "host/sim/script.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

#include "host/sim/keys.h"

namespace host::sim {
namespace {

constexpr int64_t kMs = 1'000'000;
// `until` waits 30 s of machine time unless a duration is given.
constexpr int64_t kDefaultUntilNs = 30'000 * kMs;
// The duration cap keeps the nanosecond result near 1e15, well inside int64_t.
constexpr double kMaxDurationS = 1e6;
constexpr int kMaxMickeys = 32767;  // what the driver's 16-bit counters hold

// Splits a line into words; "quoted text" is one word.
std::optional<std::vector<std::string>> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
    } else if (line[i] == '"') {
      // A quoted word runs to the next quote, with no escapes. A missing closing quote fails the
      // whole line, and "" yields an empty word.
      const size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return std::nullopt;
      words.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      // A bare word runs to the next blank; any quote inside it stays part of the word.
      const size_t end = line.find_first_of(" \t", i);
      words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? line.size() : end;
    }
  }
  return words;
}

// A whole decimal integer in lo..hi.
std::optional<int> Number(const std::string& s, int lo, int hi) {
  int value = 0;
  // from_chars rejects a leading '+' or blank, and it reports overflow as an error instead of
  // clamping.
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size() || value < lo || value > hi) return std::nullopt;
  return value;
}

std::string CheckMouse(Command& c) {
  const auto& a = c.args;
  if (a.size() == 3 && a[0] == "move") {
    const auto dx = Number(a[1], -kMaxMickeys, kMaxMickeys);
    const auto dy = Number(a[2], -kMaxMickeys, kMaxMickeys);
    if (!dx || !dy) return "mouse move: DX and DY take -32767..32767";
    c.x = *dx;
    c.y = *dy;
    return "";
  }
  // A click without COL ROW leaves x and y at 0; the runner then clicks wherever the pointer is.
  if ((a.size() == 2 || a.size() == 4) && a[0] == "click" && (a[1] == "left" || a[1] == "right")) {
    if (a.size() == 2) return "";
    const auto col = Number(a[2], 1, 80);
    const auto row = Number(a[3], 1, 25);
    if (!col || !row) return "mouse click: COL takes 1..80 and ROW 1..25";
    c.x = *col;
    c.y = *row;
    return "";
  }
  return "mouse: expects 'move DX DY' or 'click left|right [COL ROW]'";
}

// Checks the words of one command; returns an error text or "".
std::string Check(Command& c) {
  const auto& a = c.args;
  const auto need = [&](size_t lo, size_t hi) { return a.size() >= lo && a.size() <= hi; };
  if (c.verb == "wait" || c.verb == "hold") {
    // The duration is wait's only argument but hold's second, after the key name.
    const size_t at = c.verb == "wait" ? 0 : 1;
    if (!need(at + 1, at + 1)) return c.verb + ": wrong number of arguments";
    if (c.verb == "hold" && !KeyByName(a[0])) return "unknown key " + a[0];
    const auto d = ParseDuration(a[at]);
    if (!d) return "bad duration " + a[at];
    c.duration_ns = *d;
  } else if (c.verb == "key") {
    if (!need(1, 1) || !KeyByName(a[0])) return "key: unknown key";
  } else if (c.verb == "type") {
    if (!need(1, 1)) return "type: expects one quoted text";
    for (char ch : a[0]) {
      // Every character must map to a key here, so the runner can dereference KeyForChar without
      // checking.
      if (!KeyForChar(ch)) return std::string("type: no key for '") + ch + "'";
    }
  } else if (c.verb == "mouse") {
    return CheckMouse(c);
  } else if (c.verb == "until") {
    if (!need(1, 2)) return "until: expects a quoted text and a duration";
    // The default is set first; an optional second word overrides it.
    c.duration_ns = kDefaultUntilNs;
    if (a.size() == 2) {
      const auto d = ParseDuration(a[1]);
      if (!d) return "bad duration " + a[1];
      c.duration_ns = *d;
    }
  } else if (c.verb == "expect" || c.verb == "expect-not" || c.verb == "shot") {
    if (!need(1, 1)) return c.verb + ": expects one argument";
  } else {
    return "unknown command " + c.verb;
  }
  return "";
}

}  // namespace

std::optional<int64_t> ParseDuration(const std::string& text) {
  // "ms" is tested first because it also ends in "s". The length tests require at least one
  // character before the unit.
  const bool ms = text.size() > 2 && text.ends_with("ms");
  const bool s = !ms && text.size() > 1 && text.ends_with("s");
  if (!ms && !s) return std::nullopt;
  const std::string number = text.substr(0, text.size() - (ms ? 2 : 1));
  // Digits with at most one point: no sign, exponent, hex, "inf" or "nan".
  if (number.find_first_not_of("0123456789.") != std::string::npos ||
      number.find_first_of("0123456789") == std::string::npos || number.find('.') != number.rfind('.')) {
    return std::nullopt;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  if (!(value <= (ms ? kMaxDurationS * 1e3 : kMaxDurationS))) return std::nullopt;
  // Truncates toward zero, so "1.5s" gives 1,500,000,000 ns and "0.0000000001s" gives 0.
  return static_cast<int64_t>(value * (ms ? 1e6 : 1e9));
}

std::optional<std::vector<Command>> ParseScript(const std::string& text, std::string& error) {
  std::vector<Command> commands;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Drops the CR of CRLF line ends.
    if (line.ends_with('\r')) line.pop_back();
    bool quoted = false;
    // '#' starts a comment only outside quotes; each '"' toggles the quoted state.
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') quoted = !quoted;
      if (line[i] == '#' && !quoted) {
        line.erase(i);
        break;
      }
    }
    auto words = Words(line);
    if (!words) {
      error = "line " + std::to_string(number) + ": unterminated quote";
      return std::nullopt;
    }
    if (words->empty()) continue;
    // The line number is kept so run-time failures can name it.
    Command c{number, (*words)[0], {words->begin() + 1, words->end()}};
    // The first bad line ends the whole parse; no commands are returned.
    if (const std::string problem = Check(c); !problem.empty()) {
      error = "line " + std::to_string(number) + ": " + problem;
      return std::nullopt;
    }
    commands.push_back(std::move(c));
  }
  return commands;
}

}  // namespace host::sim
