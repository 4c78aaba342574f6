// Standard output and error, unbuffered: a line is out when the call returns,
// and a closed or broken descriptor loses the text without an error.
#include "host/posix/host_output.h"

#include <errno.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "host/posix/host_files.h"

namespace host::posix {

void WriteStandardOutput(std::string_view text) { (void)WriteFile(1, text.data(), text.size()); }
void WriteStandardError(std::string_view text) { (void)WriteFile(2, text.data(), text.size()); }

void Warn(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  WriteStandardError(std::string(program_invocation_short_name) + ": " + text + "\n");
}

}  // namespace host::posix
