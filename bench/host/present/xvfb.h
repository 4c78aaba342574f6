// The bench's own X server: Xvfb on a display it picks itself (-displayfd).
#pragma once

#include <memory>
#include <string>

#include "support/child_process.h"

namespace present_bench {

class Xvfb {
 public:
  // Starts the server with one screen of `screen` ("WxHxDEPTH") and waits
  // until it names its display; throws SetupError when it does not.
  explicit Xvfb(const std::string& screen);
  ~Xvfb();
  const std::string& display() const { return display_; }  // ":N"

 private:
  std::unique_ptr<test::Child> server_;
  std::string display_;
};

}  // namespace present_bench
