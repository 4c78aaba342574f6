// Standard output and error on the host: what the program writes there,
// written whole (line ends are the caller's: LF on Linux). PosixConsole
// hands them to the emulated PC.
#pragma once

#include <string_view>

#include "pc/console.h"

namespace host::posix {

void WriteStandardOutput(std::string_view text);
void WriteStandardError(std::string_view text);

// One line on standard error after the program's name: "zulander: ...".
void Warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

class PosixConsole final : public pc::ConsoleSink {
 public:
  void Output(std::string_view text) override { WriteStandardOutput(text); }
  void Error(std::string_view text) override { WriteStandardError(text); }
};

}  // namespace host::posix
