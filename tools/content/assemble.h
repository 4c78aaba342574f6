// The embedded DOS program from nasm source: assembled in an empty
// environment, after nasm has listed every file the source reads, none of
// which may lie outside the folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Returns nasm's complaint or the reason the source is refused, else an
// empty string with the program in `out`.
std::string AssembleProgram(const std::string& source, const std::string& root, std::vector<uint8_t>& out);

}  // namespace content
