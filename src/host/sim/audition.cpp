// The tune audition: the music timer and the engine started on one body, and
// machine time let pass, as only a host may do.
#include "host/sim/audition.h"

#include "music/engine.h"
#include "music/music.h"
#include "pc/clock.h"
#include "pc/runtime.h"

namespace host::sim {

void AuditionTune(std::span<const uint8_t> body, int seconds) {
  music::InstallMusicTimer();
  (void)music::StartTune(body);
  pc::AdvanceTo(pc::NowNs() + int64_t{seconds} * 1'000'000'000);
  if (pc::CurrentExitStep() == music::MusicExit) {
    music::MusicExit();
  } else {
    music::StopMusic();
  }
  music::state.Body = {};
}

}  // namespace host::sim
