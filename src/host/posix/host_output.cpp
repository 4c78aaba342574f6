// Standard output and error, unbuffered: a line is out when the call returns,
// and a closed or broken descriptor loses the text without an error.
#include "host/posix/host_output.h"

#include "host/posix/host_files.h"

namespace host::posix {

void WriteStandardOutput(std::string_view text) { (void)WriteFile(1, text.data(), text.size()); }
void WriteStandardError(std::string_view text) { (void)WriteFile(2, text.data(), text.size()); }

}  // namespace host::posix
