// A program the bench starts and stops.
#include "child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "bench_support.h"

// The bench's own environment, an array of NAME=value strings ended by a null pointer, which
// EnvironmentWith copies from.
extern char** environ;

namespace present_bench {
namespace {

// The pointers point into `strings`, so the caller must keep the strings alive until exec; a null
// pointer ends the array, as exec needs.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

// Turns a waitpid status into the text status() returns: "exit code 127", "signal " plus the
// signal's description, or the raw number otherwise.
std::string DescribeStatus(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
  return "status " + std::to_string(status);
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const ChildOptions& options) {
  // Everything the child needs is made before the fork: after it, only
  // async-signal-safe calls.
  const std::vector<char*> args = Pointers(argv);
  const std::vector<char*> env = Pointers(options.env);
  pid_ = fork();
  // Here pid_ is -1, and since the constructor throws, no destructor runs.
  if (pid_ < 0) throw SetupError("cannot start " + argv[0] + ": " + strerror(errno));
  if (pid_ == 0) {
    // Exit code 126 marks a bad working folder and 127 a failed exec, so status() tells the two
    // apart.
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    if (options.stdout_fd >= 0) dup2(options.stdout_fd, STDOUT_FILENO);
    if (options.stderr_fd >= 0) dup2(options.stderr_fd, STDERR_FILENO);
    // Clearing close-on-exec keeps pass_fd open in the program under the same number.
    if (options.pass_fd >= 0) fcntl(options.pass_fd, F_SETFD, 0);
    execvpe(args[0], args.data(), env.data());
    _exit(127);
  }
}

// Also reaps the child: waitpid with WNOHANG returns 0 while it lives, and -1 on error, and both
// count as running; after reaping, pid_ is -1, so later calls return false without waiting.
bool Child::Running() {
  if (pid_ < 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  status_ = DescribeStatus(status);
  pid_ = -1;
  return false;
}

// SIGTERM, then a check every 10 ms for up to 10 s, then SIGKILL and a blocking wait; when the
// program has already ended it does nothing, so the destructor may call it.
void Child::Stop() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  const int64_t give_up = NowNs() + 10 * kSecond;
  while (Running() && NowNs() < give_up) SleepUntil(NowNs() + 10 * kMs);
  if (!Running()) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  status_ = DescribeStatus(status);
  pid_ = -1;
}

// Example: with PATH=/a and DISPLAY=:0 set, drop {"HOME"} and add {"DISPLAY=:5"} give PATH=/a then
// DISPLAY=:5, since names in `add` replace the bench's own.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& drop,
                                         const std::vector<std::string>& add) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool dropped = false;
    for (const std::string& d : drop) dropped = dropped || d == name;
    for (const std::string& a : add) dropped = dropped || a.substr(0, a.find('=')) == name;
    if (!dropped) out.push_back(entry);
  }
  out.insert(out.end(), add.begin(), add.end());
  return out;
}

}  // namespace present_bench
