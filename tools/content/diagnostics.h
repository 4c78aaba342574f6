// Source errors, collected as "file:line: message" so that one run of the
// tool reports all of them; in a binary file the place is "+offset" in bytes.
// Warnings say what will not show or play as the maker may expect; they do not
// refuse the set.
#pragma once

#include <string>
#include <vector>

namespace content {

struct Diagnostics {
  std::vector<std::string> messages;
  std::vector<std::string> warnings;

  void Error(const std::string& file, int line, const std::string& message) {
    messages.push_back(file + ":" + std::to_string(line) + ": " + message);
  }
  void ErrorAt(const std::string& file, size_t offset, const std::string& message) {
    messages.push_back(file + ":+" + std::to_string(offset) + ": " + message);
  }
  void WarningAt(const std::string& file, size_t offset, const std::string& message) {
    warnings.push_back(file + ":+" + std::to_string(offset) + ": warning: " + message);
  }
  bool Ok() const { return messages.empty(); }
};

}  // namespace content
