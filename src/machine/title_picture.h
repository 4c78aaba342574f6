// The title picture and its palette, generated at build time by the picture
// tool: 320x200, one palette index per pixel, rows from the top; 256 RGB
// triples of 6-bit values.
#pragma once

#include <cstdint>

namespace machine {

constexpr int kPictureBytes = 320 * 200;
constexpr int kPaletteBytes = 768;

extern const uint8_t TitlePicture[kPictureBytes];
extern const uint8_t TitlePalette[kPaletteBytes];

}  // namespace machine
