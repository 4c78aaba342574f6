// One wait for both: poll(2) on the X connection with the time left as its
// timeout. SDL_PollEvent has emptied Xlib's queue before each wait, so
// anything new arrives on the socket.
#include "host/sdl/event_wait.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

namespace host::sdl {
namespace {

constexpr int64_t kMsNs = 1'000'000;

timespec ToTimespec(int64_t ns) {
  timespec ts;
  ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  return ts;
}

}  // namespace

int64_t WallNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

EventWait::EventWait(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  display_ = info.info.x11.display;
  fd_ = ConnectionNumber(info.info.x11.display);
}

bool EventWait::Until(int64_t wall_ns) const {
  const int64_t left = wall_ns - WallNs();
  if (left <= 0) return false;
  if (fd_ >= 0) {
    XFlush(static_cast<Display*>(display_));
    pollfd p = {fd_, POLLIN, 0};
    const timespec timeout = ToTimespec(left);
    return ppoll(&p, 1, &timeout, nullptr) != 0;  // a signal too: look again
  }
  if (left > 2 * kMsNs && SDL_WaitEventTimeout(nullptr, static_cast<int>(left / kMsNs) - 1)) return true;
  // A signal ends the sleep early; the machine sees its stop request next.
  const timespec until = ToTimespec(wall_ns);
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
  return true;
}

}  // namespace host::sdl
