// Waiting for the host's events or a moment on the monotonic clock,
// whichever comes first, in one wake-up.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

namespace host::sdl {

class EventWait {
 public:
  // On X the wait is on the display connection itself, to the nanosecond;
  // elsewhere on SDL's own wait, in whole milliseconds and a sleep.
  explicit EventWait(SDL_Window* window);

  // Returns when events may be waiting (true: take them with SDL_PollEvent)
  // or CLOCK_MONOTONIC has reached `wall_ns`, or a signal came.
  bool Until(int64_t wall_ns) const;

 private:
  void* display_ = nullptr;  // the X display, when on X
  int fd_ = -1;
};

// CLOCK_MONOTONIC in nanoseconds.
int64_t WallNs();

}  // namespace host::sdl
