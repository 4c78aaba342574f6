// Standard output and error on the host: what the program writes there,
// written whole (line ends are the caller's: LF on Linux).
#pragma once

#include <string_view>

namespace host::posix {

void WriteStandardOutput(std::string_view text);
void WriteStandardError(std::string_view text);

}  // namespace host::posix
