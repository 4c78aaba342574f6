// A program the bench starts and stops: fork and exec, and a stop by SIGTERM
// that falls back to SIGKILL.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace present_bench {

struct ChildOptions {
  std::string cwd;               // empty: the bench's own
  std::vector<std::string> env;  // the whole environment
  int stdout_fd = -1;            // -1: the bench's own
  int stderr_fd = -1;
  int pass_fd = -1;  // one more descriptor the program inherits under its own number
};

class Child {
 public:
  Child(const std::vector<std::string>& argv, const ChildOptions& options);
  ~Child() { Stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // False once the program has ended; `status` then says how.
  bool Running();
  std::string status() const { return status_; }
  void Stop();

 private:
  pid_t pid_ = -1;
  std::string status_;
};

// The bench's environment without the variables in `drop`, then `add`.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& drop,
                                         const std::vector<std::string>& add);

}  // namespace present_bench
