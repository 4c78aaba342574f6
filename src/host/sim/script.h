// The sim's script: parsed from text, then run against the machine's clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/sim/keys.h"

namespace host::sim {

struct Command {
  int line = 0;
  std::string verb;               // wait key type hold mouse until expect expect-not shot
  std::vector<std::string> args;  // quoted texts arrive unquoted
  int64_t duration_ns = 0;        // wait, hold, until
  int x = 0, y = 0;               // mouse move: DX DY; mouse click: COL ROW, or 0 0
};

// Parses a whole script; on a syntax error returns nothing and sets `error`
// to "line N: what".
std::optional<std::vector<Command>> ParseScript(const std::string& text, std::string& error);
// "250ms", "2s", "1.5s", at most 1,000,000 s.
std::optional<int64_t> ParseDuration(const std::string& text);

class ScriptRunner {
 public:
  ScriptRunner(std::vector<Command> commands, std::string out_dir);

  // Runs every command and scheduled input due by `now_ns`.
  void RunUntil(int64_t now_ns);
  int64_t NextWakeNs() const;
  bool Failed() const { return failed_; }
  // The program has ended: a command still to come that needs it (all but
  // `wait`) fails the script, naming the command.
  void ProgramEnded();

 private:
  // Runs the command at next_; false when it has to wait.
  bool Execute(const Command& c, int64_t now_ns);
  void Report(const Command& c, const std::string& message);
  void Fail(const Command& c, const std::string& message);
  void At(int64_t t_ns, std::function<void()> action);
  void Press(const Command& c, const std::string& name, int64_t t_ns, int64_t hold_ns);
  // The typematic repeat at t_ns, which schedules the next one while held.
  void Repeat(const KeyStroke& key, int64_t t_ns, int64_t release_ns);
  void WriteShot(const Command& c, int64_t now_ns);

  std::vector<Command> commands_;
  std::string out_dir_;
  size_t next_ = 0;
  int64_t resume_ns_ = 0;
  int64_t until_deadline_ns_ = -1;  // while an `until` waits
  bool failed_ = false;
  std::multimap<int64_t, std::function<void()>> pending_;
};

}  // namespace host::sim
