// Reads a RAD version 1 file (a module of the tracker for nine-channel OPL2
// music) as the replay engine will play it: every fault that would make the
// engine read outside the tune is refused, and whatever it does not play is
// reported, each with its byte offset in the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tunes {

struct RadNote {
  size_t offset = 0;
  std::string message;
};

struct RadTune {
  std::vector<uint8_t> body;     // the file from its flags byte on
  std::vector<RadNote> faults;   // the file is refused when there is any
  std::vector<RadNote> unplayed;  // plays, without these
};

RadTune ReadRad(const std::vector<uint8_t>& file);

}  // namespace tunes
