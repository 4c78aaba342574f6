// Turns a tune written in the text form of this folder (see README.md) into a
// tune body: a RAD version 1 module from its flags byte on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "music/tune_table.h"

namespace tunes {

struct CompiledTune {
  std::string title;
  std::vector<uint8_t> body;
};

// Throws std::runtime_error naming the line at fault. A `rad FILE` line takes
// the body from a RAD version 1 file, resolved against `directory`.
CompiledTune CompileTune(const std::string& text, const std::string& directory = ".");

// The body of a RAD version 1 file: the bytes after its 16-byte signature and
// version byte 10h. Throws at the file's first fault (see rad_reader.h).
std::vector<uint8_t> RadBody(const std::vector<uint8_t>& file);

// The program's TuneTable and its pool of bodies for the tunes of an issue:
// row k plays tune k mod count; a body used by several rows is stored once.
// Throws when the bodies do not fit the pool.
struct TunePool {
  std::vector<music::TuneRow> rows;
  std::vector<uint8_t> bodies;
};
TunePool MakeTunePool(const std::vector<CompiledTune>& tunes);

}  // namespace tunes
