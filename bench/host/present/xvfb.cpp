// The bench's own X server.
#include "xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "bench_support.h"

namespace present_bench {

Xvfb::Xvfb(const std::string& screen) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw SetupError("no pipe for Xvfb");
  ChildOptions options;
  options.env = EnvironmentWith({}, {});
  options.pass_fd = fds[1];
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  options.stderr_fd = quiet;
  server_ = std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]),
                                                             "-screen", "0", screen, "-nolisten", "tcp"},
                                    options);
  close(fds[1]);
  if (quiet >= 0) close(quiet);
  // The server writes the display number and a newline once it accepts
  // connections.
  std::string number;
  char c = 0;
  const int64_t give_up = NowNs() + 30 * kSecond;
  while (c != '\n' && NowNs() < give_up) {
    pollfd p = {fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) == 1) {
      if (read(fds[0], &c, 1) != 1) break;
      if (c != '\n') number += c;
    }
  }
  close(fds[0]);
  if (c != '\n' || number.empty()) {
    server_->Stop();
    throw SetupError("Xvfb did not start (" + server_->status() + "); is it installed?");
  }
  display_ = ":" + number;
}

}  // namespace present_bench
