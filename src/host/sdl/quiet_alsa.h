// ALSA reports every failed probe on stderr by itself; SDL probes it for a
// sound device, so a machine without one would get a screenful.
#pragma once

namespace host::sdl {

// Drops ALSA's own error messages for the rest of the process; the back end
// says in one line when there is no sound.
void SilenceAlsaErrors();

}  // namespace host::sdl
