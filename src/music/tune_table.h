// The built-in tunes: eleven rows naming bodies (a RAD version 1 module from
// its flags byte on) in one pool of bytes, with their titles; generated from
// the tunes at build time.
#pragma once

#include <cstdint>
#include <span>

namespace music {

constexpr int kTuneCount = 11;
constexpr uint32_t kTuneBodyBytes = 128 * 1024;  // every body of the table together

struct TuneRow {
  uint32_t BodyOffset;    // where the body starts in TuneBodies
  uint32_t BodySize;      // bytes the body occupies; the engine never reads past it
  uint8_t TuneTitle[30];  // length byte, then up to 29 characters (code page 437)
};

extern const TuneRow TuneTable[kTuneCount];
extern const uint8_t TuneBodies[kTuneBodyBytes];

// The body of tune n (0..10).
inline std::span<const uint8_t> TuneBody(int n) {
  const TuneRow& row = TuneTable[n];
  return {TuneBodies + row.BodyOffset, row.BodySize};
}

}  // namespace music
