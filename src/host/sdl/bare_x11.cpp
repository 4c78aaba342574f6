// Full screen on a bare X server: the X calls SDL leaves to a window manager.
#include "host/sdl/bare_x11.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace host::sdl {
namespace {

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool OnBareX11(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return false;
  Display* display = info.info.x11.display;
  // A window manager that follows the desktop conventions names its check
  // window on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, rest = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &rest, &data);
  if (data) XFree(data);
  return status != Success || type != XA_WINDOW || count == 0;
}

void CoverDisplay(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_Rect bounds;
  if (!X11Info(window, info) || SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return;
  Display* display = info.info.x11.display;
  XWindowAttributes now;
  if (XGetWindowAttributes(display, info.info.x11.window, &now) && now.x == bounds.x && now.y == bounds.y &&
      now.width == bounds.w && now.height == bounds.h)
    return;
  XMoveResizeWindow(display, info.info.x11.window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                    static_cast<unsigned>(bounds.h));
  XRaiseWindow(display, info.info.x11.window);
  XFlush(display);
}

}  // namespace host::sdl
