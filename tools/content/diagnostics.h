// Source errors, collected as "file:line: message" so that one run of the
// tool reports all of them.
#pragma once

#include <string>
#include <vector>

namespace content {

struct Diagnostics {
  std::vector<std::string> messages;

  void Error(const std::string& file, int line, const std::string& message) {
    messages.push_back(file + ":" + std::to_string(line) + ": " + message);
  }
  bool Ok() const { return messages.empty(); }
};

}  // namespace content
