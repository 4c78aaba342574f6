// A private X server.
#include "support/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace test {

using namespace std::chrono_literals;

// Sends a connection set-up straight to the display's Unix socket and counts the server as
// answering only when the first reply byte is 1, the protocol's success. Any failed step, or no
// reply within 2 seconds, gives false.
bool XServerAnswers(const std::string& display) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // `display.c_str() + 1` skips the colon, so ":3" names the socket X3.
  std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%s", display.c_str() + 1);
  // Little-endian, protocol 11.0, no authorisation.
  const uint8_t setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  uint8_t status = 0;
  pollfd p = {fd, POLLIN, 0};
  const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                        write(fd, setup, sizeof setup) == sizeof setup && poll(&p, 1, 2000) == 1 &&
                        read(fd, &status, 1) == 1 && status == 1;
  close(fd);
  return answered;
}

Xvfb::Xvfb(const std::string& screen) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    problem_ = "no pipe";
    return;
  }
  Child::Options options;
  options.std_fds[1] = fds[1];  // the display number comes on standard output
  server_ = std::make_unique<Child>(
      std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"},
      options);
  // The parent keeps only the read end; the child has its own copy of the write end.
  close(fds[1]);
  std::string number;
  char c = 0;
  // Until calls the lambda repeatedly. Each call reads, without waiting, whatever bytes are ready,
  // so `number` and `c` carry over between calls until a newline ends the number.
  const bool got = server_->Until(
      [&] {
        pollfd p = {fds[0], POLLIN, 0};
        while (poll(&p, 1, 0) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        return c == '\n';
      },
      30s);
  close(fds[0]);
  if (!got || number.empty()) {
    problem_ = "Xvfb gave no display number";
    return;
  }
  const std::string display = ":" + number;
  if (!server_->Until([&] { return XServerAnswers(display); }, 30s)) {
    problem_ = "Xvfb at " + display + " does not answer";
    return;
  }
  display_ = display;
}

// Only a server that is still running is signalled, and it is then given up to 10 seconds to exit.
Xvfb::~Xvfb() {
  if (server_ && !server_->Exited()) {
    kill(server_->pid(), SIGTERM);
    server_->Wait(10s);
  }
}

}  // namespace test
