// The bench's own X server.
#include "xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "bench_support.h"

namespace present_bench {

Xvfb::Xvfb(const std::string& screen) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw SetupError("no pipe for Xvfb");
  test::Child::Options options;
  options.std_fds[1] = fds[1];  // the display number comes on standard output
  server_ = std::make_unique<test::Child>(
      std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"},
      options);
  close(fds[1]);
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
  if (c != '\n' || number.empty()) throw SetupError("Xvfb did not start; is it installed?");
  display_ = ":" + number;
}

// SIGTERM, so that the server takes its lock file and socket away.
Xvfb::~Xvfb() {
  if (server_->Exited()) return;
  kill(server_->pid(), SIGTERM);
  server_->Wait(std::chrono::seconds(10));
}

}  // namespace present_bench
