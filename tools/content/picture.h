// The title and closing pictures from PNG files: 320x200 pixels of up to 256
// colours, turned into what the program shows (a palette index a pixel and
// 256 RGB triples of 6-bit values).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 200;
constexpr int kPicturePixels = kPictureWidth * kPictureHeight;
constexpr int kPaletteBytes = 768;

struct Picture {
  std::vector<uint8_t> pixels;   // 64,000 palette indices, rows from the top
  std::vector<uint8_t> palette;  // 768 bytes, 6-bit values
};

// An indexed PNG keeps its indices and palette; any other is given a palette
// of its colours in the order they first appear. More than 256 colours are
// refused unless `quantise` asks for them to be reduced to 256. Returns the
// reason when the picture is refused, else an empty string.
std::string ReadPicture(const std::vector<uint8_t>& png, bool quantise, Picture& out);

}  // namespace content
