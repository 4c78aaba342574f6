// The sim's script run: input at exact machine times, checks of the
// visible screen, and shots of the frame.
#include <cstdio>
#include <fstream>
#include <limits>

#include "host/capture.h"
#include "host/sim/script.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"

namespace host::sim {
namespace {

constexpr int64_t kMs = 1'000'000;
// Each key or click is held 40 ms, and `key`, `type` and `mouse click` also advance the script by
// that much per press.
constexpr int64_t kKeyPressNs = 40 * kMs;
constexpr int64_t kRepeatDelayNs = 500 * kMs;
// Integer division gives 33,333,333 ns between repeats.
constexpr int64_t kRepeatPeriodNs = 1'000'000'000 / 30;

// The make codes of a key (with Shift first when the character needs it),
// as one scheduled action.
std::function<void()> Send(const KeyStroke& key, bool with_shift) {
  // Captures copies, so the action outlives the KeyStroke. 0x2A is the left Shift make code.
  return [codes = key.make, ascii = key.ascii, shift = with_shift && key.shift] {
    if (shift) pc::QueueScanCode(0x2A);
    // The character goes only with a make code that is neither E0 nor has bit 7 set; for Pause,
    // 0x9D and 0xC5 carry 0.
    for (uint8_t code : codes) pc::QueueScanCode(code, (code & 0x80) || code == 0xE0 ? 0 : ascii);
  };
}

std::function<void()> Release(const KeyStroke& key) {
  return [codes = key.brk, shift = key.shift] {
    for (uint8_t code : codes) pc::QueueScanCode(code);
    // Shift is released after the key; 0xAA is the left Shift break code.
    if (shift) pc::QueueScanCode(0xAA);
  };
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<Command> commands, std::string out_dir)
    : commands_(std::move(commands)), out_dir_(std::move(out_dir)) {}

int64_t ScriptRunner::NextWakeNs() const {
  int64_t wake = std::numeric_limits<int64_t>::max();
  if (!pending_.empty()) wake = pending_.begin()->first;
  // A failed or finished script no longer wakes for commands, but its pending actions still do;
  // the int64_t maximum means nothing is due.
  if (!failed_ && next_ < commands_.size()) wake = std::min(wake, resume_ns_);
  return wake;
}

void ScriptRunner::RunUntil(int64_t now_ns) {
  // Pending input due by now runs before any command. A multimap keeps equal-time actions in
  // insertion order, so a release and the next press at the same time keep their scheduled order.
  while (!pending_.empty() && pending_.begin()->first <= now_ns) {
    auto action = std::move(pending_.begin()->second);
    pending_.erase(pending_.begin());
    action();
  }
  while (!failed_ && next_ < commands_.size() && resume_ns_ <= now_ns) {
    // A command returning false leaves next_ in place, so it is retried once resume_ns_ comes
    // round again.
    if (!Execute(commands_[next_], now_ns)) return;
    ++next_;
  }
}

void ScriptRunner::At(int64_t t_ns, std::function<void()> action) {
  pending_.emplace(t_ns, std::move(action));
}

void ScriptRunner::Report(const Command& c, const std::string& message) {
  std::fprintf(stderr, "zulander-sim: script line %d: %s\n", c.line, message.c_str());
  failed_ = true;
}

void ScriptRunner::Fail(const Command& c, const std::string& message) {
  Report(c, message);
  // Unlike Report, which only marks the script failed, Fail also stops the machine with exit code
  // 125.
  pc::RequestStop(125);
}

void ScriptRunner::ProgramEnded() {
  // Stops at the first command reported, since Report sets failed_.
  for (size_t i = next_; i < commands_.size() && !failed_; ++i) {
    if (commands_[i].verb != "wait")
      Report(commands_[i], commands_[i].verb + ": the program has already ended");
  }
}

// Make codes now, typematic repeats while held, break codes after `hold_ns`.
void ScriptRunner::Press(const Command& c, const std::string& name, int64_t t_ns, int64_t hold_ns) {
  // In `type`, each character is looked up as typed text, so "A" is a shifted a; for other verbs
  // the word is a key name.
  const auto key = name.size() == 1 && c.verb == "type" ? KeyForChar(name[0]) : KeyByName(name);
  At(t_ns, Send(*key, true));
  // Repeats only when held longer than 500 ms. For a 1 s hold, repeats start at 500 ms and follow
  // every 33.3 ms while still before 1000 ms.
  if (kRepeatDelayNs < hold_ns) Repeat(*key, t_ns + kRepeatDelayNs, t_ns + hold_ns);
  At(t_ns + hold_ns, Release(*key));
}

void ScriptRunner::Repeat(const KeyStroke& key, int64_t t_ns, int64_t release_ns) {
  // Captures this; the action is stored in this runner's own pending_.
  At(t_ns, [this, key, t_ns, release_ns] {
    Send(key, false)();
    if (t_ns + kRepeatPeriodNs < release_ns) Repeat(key, t_ns + kRepeatPeriodNs, release_ns);
  });
}

bool ScriptRunner::Execute(const Command& c, int64_t now_ns) {
  const auto& a = c.args;
  if (c.verb == "wait") {
    resume_ns_ = now_ns + c.duration_ns;
  } else if (c.verb == "key") {
    Press(c, a[0], now_ns, kKeyPressNs);
    // `type` presses characters back to back 40 ms apart. Each release at t+40 was scheduled
    // before the next press at the same time, so it is sent first.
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
    // A mouse move leaves resume_ns_ alone, so the next command runs in the same RunUntil call.
    pc::mouse::HostMove(c.x, c.y);
  } else if (c.verb == "mouse") {
    const int button = a[1] == "left" ? 0 : 1;
    if (c.x > 0)
      pc::mouse::HostMoveTo(static_cast<uint16_t>((c.x - 1) * 8), static_cast<uint16_t>((c.y - 1) * 8));
    pc::mouse::HostButton(button, true);
    At(now_ns + kKeyPressNs, [button] { pc::mouse::HostButton(button, false); });
    resume_ns_ = now_ns + kKeyPressNs;
  } else if (c.verb == "until") {
    if (VisibleText().find(a[0]) != std::string::npos) {
      until_deadline_ns_ = -1;
      return true;
    }
    // The deadline is set on the first try and cleared on success, so the next `until` starts its
    // own timeout.
    if (until_deadline_ns_ < 0) until_deadline_ns_ = now_ns + c.duration_ns;
    if (now_ns >= until_deadline_ns_) {
      Fail(c, "\"" + a[0] + "\" did not appear");
      return false;
    }
    // Polls once per frame, but never past the deadline.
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
  // The frame number is the machine time divided by the frame length.
  const Frame frame = RenderFrame(now_ns / pc::kFrameNs);
  std::ofstream text(base + ".txt");
  text << VisibleText();
  const std::vector<uint8_t> state = ScreenState();
  std::ofstream bin(base + ".bin", std::ios::binary);
  bin.write(reinterpret_cast<const char*>(state.data()), static_cast<std::streamsize>(state.size()));
  // All three files are attempted before the check; any one failing fails the script.
  if (!WritePng(base + ".png", frame) || !text || !bin) Fail(c, "cannot write " + base + ".*");
}

}  // namespace host::sim
