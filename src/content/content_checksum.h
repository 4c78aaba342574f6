// The checksum of the content region, compiled into the program beside its
// length: a CRC-32 (the polynomial of zip and PNG). Shared by the program
// and the content tool.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace content {

constexpr std::array<uint32_t, 256> kChecksumTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// The checksum of the bytes seen so far (0 before the first) continued over
// `count` more.
constexpr uint32_t UpdateChecksum(uint32_t checksum, const uint8_t* bytes, size_t count) {
  uint32_t c = ~checksum;
  for (size_t i = 0; i < count; ++i) c = kChecksumTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return ~c;
}

}  // namespace content
