// Arbitrary bytes as a RAD file and as a PNG picture: the readers must stay
// inside their input (ASan), never compute out of range (UBSan), and what
// they accept must be what the program can use as it stands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "picture.h"
#include "rad_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const tunes::RadTune rad = tunes::ReadRad(bytes);
  if (rad.faults.empty() && rad.body.size() + 17 != size) std::abort();
  if (!rad.faults.empty() && !rad.body.empty()) std::abort();
  content::Picture picture;
  const bool quantise = size > 0 && (data[size - 1] & 1);
  if (content::ReadPicture(bytes, quantise, picture).empty()) {
    if (picture.pixels.size() != 64000 || picture.palette.size() != 768) std::abort();
    for (uint8_t v : picture.palette)
      if (v > 63) std::abort();
  }
  return 0;
}
