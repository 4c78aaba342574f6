// The host's standard output and error: the program's text output goes
// there too, so that a user sees it after the screen is gone. A back end
// hands it to the machine in pc::Config.
#pragma once

#include <string_view>

namespace pc {

class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;

  // Takes the text whole; lines end in LF. Text that cannot be written is
  // lost without an error, as on a closed terminal.
  virtual void Output(std::string_view text) = 0;
  virtual void Error(std::string_view text) = 0;
};

}  // namespace pc
