// Child processes for tests that run the built programs: started with a
// chosen environment and standard descriptors, and every wait for them gives
// up as soon as the child has exited.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test {

// The system call process `pid` waits in (its number), or -1 while it runs.
inline long BlockedIn(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  return in >> number ? number : -1;
}

class Child {
 public:
  static constexpr int kDevNull = -1;  // a standard descriptor on /dev/null
  static constexpr int kClosed = -2;   // a standard descriptor closed

  struct Options {
    std::vector<std::string> env;  // NAME=VALUE sets, a bare NAME removes
    std::filesystem::path cwd;
    int std_fds[3] = {kDevNull, kDevNull, kDevNull};  // or a descriptor to give
  };

  // args[0] without a slash is looked up in PATH.
  Child(std::vector<std::string> args, const Options& options) {
    if (args[0].find('/') == std::string::npos) args[0] = InPath(args[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& change : options.env) {
      const std::string name = change.substr(0, change.find('='));
      std::erase_if(env,
                    [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
      if (change.find('=') != std::string::npos) env.push_back(change);
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const std::string cwd = options.cwd.string();
    int fds[3];
    std::copy(options.std_fds, options.std_fds + 3, fds);

    pid_ = fork();
    if (pid_ != 0) return;
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    // Descriptors to give are first moved out of the way of 0-2; only 0-2
    // reach the program (open descriptors should be close-on-exec).
    for (int& fd : fds)
      if (fd >= 0) fd = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    const int null_fd = fcntl(open("/dev/null", O_RDWR | O_CLOEXEC), F_DUPFD_CLOEXEC, 10);
    for (int i = 0; i < 3; ++i) {
      if (fds[i] == kClosed) close(i);
      else dup2(fds[i] == kDevNull ? null_fd : fds[i], i);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (!Exited()) {
      kill(pid_, SIGKILL);
      Wait(std::chrono::seconds(10));
    }
  }

  pid_t pid() const { return pid_; }

  bool Exited() {
    if (status_ < 0 && pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    }
    return status_ >= 0 || pid_ <= 0;
  }

  // The exit code (128 + the signal when a signal ended it), or -1 when the
  // child did not end within `limit`.
  int Wait(std::chrono::milliseconds limit) {
    if (!Until([] { return false; }, limit) && !Exited()) return -1;
    if (pid_ <= 0) return -1;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }

  // Polls `done` until it holds; false when it did not within `limit` or the
  // child exited first.
  bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      if (Exited()) return done();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  bool WaitForFile(const std::filesystem::path& path, std::chrono::milliseconds limit) {
    return Until([&] { return std::filesystem::exists(path); }, limit);
  }

  long BlockedIn() const { return test::BlockedIn(pid_); }

  // The program `name` in PATH, or `name` when none is found.
  static std::string InPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
      const size_t end = std::min(dirs.find(':', at), dirs.size());
      const std::string candidate = dirs.substr(at, end - at) + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      at = end + 1;
    }
    return name;
  }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

}  // namespace test
