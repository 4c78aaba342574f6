// The built-in tunes: eleven bodies (a RAD version 1 module from its flags
// byte on) with their titles, generated from data/tunes at build time.
#pragma once

#include <cstdint>

namespace music {

constexpr int kTuneCount = 11;

struct TuneRow {
  const uint8_t* Body;
  uint32_t BodySize;      // bytes the body occupies; the engine never reads past it
  uint8_t TuneTitle[30];  // length byte, then up to 29 characters (code page 437)
};

extern const TuneRow TuneTable[kTuneCount];

}  // namespace music
