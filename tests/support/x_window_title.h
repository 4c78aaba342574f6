// Whether an X window's WM_NAME is a given title: how the X test helpers
// find the program's window.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace test {

inline bool XWindowTitled(Display* display, Window window, const std::string& title) {
  XTextProperty name{};
  if (!XGetWMName(display, window, &name)) return false;
  const bool same = name.value && title == std::string(reinterpret_cast<char*>(name.value), name.nitems);
  if (name.value) XFree(name.value);
  return same;
}

}  // namespace test
