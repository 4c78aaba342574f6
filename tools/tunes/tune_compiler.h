// Turns a tune written in the text form of this folder (see README.md) into a
// tune body: a RAD version 1 module from its flags byte on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tunes {

struct CompiledTune {
  std::string title;
  std::vector<uint8_t> body;
};

// Throws std::runtime_error naming the line at fault. A `rad FILE` line takes
// the body from a RAD version 1 file, resolved against `directory`.
CompiledTune CompileTune(const std::string& text, const std::string& directory = ".");

// The body of a RAD version 1 file: the bytes after its 16-byte signature and
// version byte 10h. Throws when the header is not that.
std::vector<uint8_t> RadBody(const std::vector<uint8_t>& file);

}  // namespace tunes
