// Arbitrary bytes as a tune body: the engine must stay inside the body and
// its tables (ASan) and never hang, whatever the body says.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "music/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  music::state = {};
  music::state.OplPresent = true;
  music::state.TimerInstalled = true;
  // Flags bit 5 means nothing to the engine: here it turns rotation on, so
  // that tune ends, fades and the next tunes run too.
  music::state.RotateMusic = size > 0 && (data[0] & 0x20) != 0;
  const std::vector<uint8_t> body(data, data + size);  // exactly sized, on the heap
  music::StartTune(body);
  for (int tick = 0; tick < 10000; ++tick) music::PlayerTick();
  music::StopMusic();
  music::state.Body = {};
  return 0;
}
