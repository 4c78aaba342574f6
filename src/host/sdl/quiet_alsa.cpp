// ALSA's library-wide error handler, set to one that says nothing.
#include "host/sdl/quiet_alsa.h"

#include <alsa/asoundlib.h>

namespace host::sdl {
namespace {

void Quiet(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*fmt*/,
           ...) {}

}  // namespace

// SDL opens the same shared libasound at run time, so the handler is its too.
void SilenceAlsaErrors() { snd_lib_error_set_handler(Quiet); }

}  // namespace host::sdl
