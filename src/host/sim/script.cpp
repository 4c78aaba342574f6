// The sim's script language: input at exact machine times, checks of the
// visible screen, and shots of the frame.
#include "host/sim/script.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "host/capture.h"
#include "host/sim/keys.h"
#include "pc/keyboard.h"
#include "pc/clock.h"
#include "pc/mouse.h"

namespace host::sim {
namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kKeyPressNs = 40 * kMs;
constexpr int64_t kRepeatDelayNs = 500 * kMs;
constexpr int64_t kRepeatPeriodNs = 1'000'000'000 / 30;
constexpr int64_t kDefaultUntilNs = 30'000 * kMs;

// Splits a line into words; "quoted text" is one word.
std::optional<std::vector<std::string>> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
    } else if (line[i] == '"') {
      const size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return std::nullopt;
      words.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      const size_t end = line.find_first_of(" \t", i);
      words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? line.size() : end;
    }
  }
  return words;
}

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// Checks the words of one command; returns an error text or "".
std::string Check(Command& c) {
  const auto& a = c.args;
  const auto need = [&](size_t lo, size_t hi) { return a.size() >= lo && a.size() <= hi; };
  if (c.verb == "wait" || c.verb == "hold") {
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
      if (!KeyForChar(ch)) return std::string("type: no key for '") + ch + "'";
    }
  } else if (c.verb == "mouse") {
    if (need(3, 3) && a[0] == "move" && IsNumber(a[1]) && IsNumber(a[2])) return "";
    if ((need(2, 2) || (need(4, 4) && IsNumber(a[2]) && IsNumber(a[3]))) && a[0] == "click" &&
        (a[1] == "left" || a[1] == "right")) {
      return "";
    }
    return "mouse: expects 'move DX DY' or 'click left|right [COL ROW]'";
  } else if (c.verb == "until") {
    if (!need(1, 2)) return "until: expects a quoted text and a duration";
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
  const bool ms = text.size() > 2 && text.ends_with("ms");
  const bool s = !ms && text.size() > 1 && text.ends_with("s");
  if (!ms && !s) return std::nullopt;
  const std::string number = text.substr(0, text.size() - (ms ? 2 : 1));
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  if (end != number.c_str() + number.size() || value < 0 || value > 1e6) return std::nullopt;
  return static_cast<int64_t>(value * (ms ? 1e6 : 1e9));
}

std::optional<std::vector<Command>> ParseScript(const std::string& text, std::string& error) {
  std::vector<Command> commands;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    bool quoted = false;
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
    Command c{number, (*words)[0], {words->begin() + 1, words->end()}, 0};
    if (const std::string problem = Check(c); !problem.empty()) {
      error = "line " + std::to_string(number) + ": " + problem;
      return std::nullopt;
    }
    commands.push_back(std::move(c));
  }
  return commands;
}

ScriptRunner::ScriptRunner(std::vector<Command> commands, std::string out_dir)
    : commands_(std::move(commands)), out_dir_(std::move(out_dir)) {}

int64_t ScriptRunner::NextWakeNs() const {
  int64_t wake = std::numeric_limits<int64_t>::max();
  if (!pending_.empty()) wake = pending_.begin()->first;
  if (!failed_ && next_ < commands_.size()) wake = std::min(wake, resume_ns_);
  return wake;
}

void ScriptRunner::RunUntil(int64_t now_ns) {
  while (!pending_.empty() && pending_.begin()->first <= now_ns) {
    auto action = std::move(pending_.begin()->second);
    pending_.erase(pending_.begin());
    action();
  }
  while (!failed_ && next_ < commands_.size() && resume_ns_ <= now_ns) {
    if (!Execute(commands_[next_], now_ns)) return;
    ++next_;
  }
}

void ScriptRunner::At(int64_t t_ns, std::function<void()> action) {
  pending_.emplace(t_ns, std::move(action));
}

void ScriptRunner::Fail(const Command& c, const std::string& message) {
  std::fprintf(stderr, "zulander-sim: script line %d: %s\n", c.line, message.c_str());
  failed_ = true;
  pc::RequestStop(125);
}

// Make codes now, typematic repeats while held, break codes after `hold_ns`.
void ScriptRunner::Press(const Command& c, const std::string& name, int64_t t_ns, int64_t hold_ns) {
  const auto key = name.size() == 1 && c.verb == "type" ? KeyForChar(name[0]) : KeyByName(name);
  const auto send = [](std::vector<uint8_t> codes, uint8_t ascii) {
    return [codes = std::move(codes), ascii] {
      for (uint8_t code : codes) pc::QueueScanCode(code, (code & 0x80) || code == 0xE0 ? 0 : ascii);
    };
  };
  if (key->shift) At(t_ns, send({0x2A}, 0));
  At(t_ns, send(key->make, key->ascii));
  for (int64_t r = t_ns + kRepeatDelayNs; r < t_ns + hold_ns; r += kRepeatPeriodNs) {
    At(r, send(key->make, key->ascii));
  }
  if (!key->brk.empty()) At(t_ns + hold_ns, send(key->brk, 0));
  if (key->shift) At(t_ns + hold_ns, send({0xAA}, 0));
}

bool ScriptRunner::Execute(const Command& c, int64_t now_ns) {
  const auto& a = c.args;
  if (c.verb == "wait") {
    resume_ns_ = now_ns + c.duration_ns;
  } else if (c.verb == "key") {
    Press(c, a[0], now_ns, kKeyPressNs);
    resume_ns_ = now_ns + kKeyPressNs;
  } else if (c.verb == "type") {
    int64_t t = now_ns;
    for (char ch : a[0]) {
      Press(c, std::string(1, ch), t, kKeyPressNs);
      t += kKeyPressNs;
    }
    resume_ns_ = t;
  } else if (c.verb == "hold") {
    Press(c, a[0], now_ns, c.duration_ns);
    resume_ns_ = now_ns + c.duration_ns;
  } else if (c.verb == "mouse" && a[0] == "move") {
    pc::mouse::HostMove(std::stoi(a[1]), std::stoi(a[2]));
  } else if (c.verb == "mouse") {
    const int button = a[1] == "left" ? 0 : 1;
    if (a.size() == 4) {
      pc::mouse::HostMoveTo(static_cast<uint16_t>((std::stoi(a[2]) - 1) * 8),
                            static_cast<uint16_t>((std::stoi(a[3]) - 1) * 8));
    }
    pc::mouse::HostButton(button, true);
    At(now_ns + kKeyPressNs, [button] { pc::mouse::HostButton(button, false); });
    resume_ns_ = now_ns + kKeyPressNs;
  } else if (c.verb == "until") {
    if (VisibleText().find(a[0]) != std::string::npos) {
      until_deadline_ns_ = -1;
      return true;
    }
    if (until_deadline_ns_ < 0) until_deadline_ns_ = now_ns + c.duration_ns;
    if (now_ns >= until_deadline_ns_) {
      Fail(c, "\"" + a[0] + "\" did not appear");
      return false;
    }
    resume_ns_ = std::min(now_ns + pc::kFrameNs, until_deadline_ns_);
    return false;
  } else if (c.verb == "expect" || c.verb == "expect-not") {
    const bool shown = VisibleText().find(a[0]) != std::string::npos;
    if (shown != (c.verb == "expect")) {
      Fail(c, "\"" + a[0] + (shown ? "\" is on the screen" : "\" is not on the screen"));
      return false;
    }
  } else if (c.verb == "shot") {
    WriteShot(c, now_ns);
  }
  return true;
}

void ScriptRunner::WriteShot(const Command& c, int64_t now_ns) {
  const std::string base = out_dir_ + "/" + c.args[0];
  const Frame frame = RenderFrame(now_ns / pc::kFrameNs);
  std::ofstream text(base + ".txt");
  text << VisibleText();
  const auto cells = VisibleCells();
  std::ofstream bin(base + ".bin", std::ios::binary);
  bin.write(reinterpret_cast<const char*>(cells.data()), cells.size());
  if (!WritePng(base + ".png", frame) || !text || !bin) Fail(c, "cannot write " + base + ".*");
}

}  // namespace host::sim
