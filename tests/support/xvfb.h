// A private X server for the tests and benches that run the real program's
// window: Xvfb on a display it picks itself (-displayfd), up and answering.
#pragma once

#include <memory>
#include <string>

#include "support/child_process.h"

namespace test {

// The X server at `display` (":N") answers a connection set-up.
bool XServerAnswers(const std::string& display);

class Xvfb {
 public:
  // Starts the server with one screen of `screen` ("WxHxDEPTH") and waits
  // until it names its display and answers there; every wait gives up as
  // soon as the server has exited.
  explicit Xvfb(const std::string& screen);
  ~Xvfb();  // SIGTERM, so that the server takes its lock file and socket away
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // ":N"; empty when the server did not come up, and problem() says why.
  const std::string& display() const { return display_; }
  const std::string& problem() const { return problem_; }

 private:
  std::unique_ptr<Child> server_;
  std::string display_;
  std::string problem_;
};

}  // namespace test
