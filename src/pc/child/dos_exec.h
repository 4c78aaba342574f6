// Load and execute (int 21h function 4Bh): a DOS program file from the host
// file system, MZ or COM, run on the emulated PC until it ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc::dos {

struct ExecResult {
  uint16_t error = 0;     // a DOS error code when the program could not be started
  uint8_t exit_code = 0;  // what it ended with (function 4Dh's AL)
  uint8_t how = 0;        // 0 normal, 1 break (function 4Dh's AH)
};

// `tail` is the command line after the program name (at most 126 bytes).
ExecResult Exec(const std::string& path, std::string_view tail);

}  // namespace pc::dos
