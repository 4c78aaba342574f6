// Where a window stands on an X server and what it tells the window manager,
// read from the server; and the window manager asked to maximise it.
#pragma once

#include <string>

namespace test {

struct XWindowPlace {
  bool found = false;
  int x = 0, y = 0, width = 0, height = 0;  // the window itself, on the screen
  // The window with the frame a window manager put around it (the window
  // itself when there is none).
  int frame_x = 0, frame_y = 0, frame_width = 0, frame_height = 0;
  std::string res_name, res_class;  // WM_CLASS
  bool maximised = false;           // _NET_WM_STATE holds both maximised states
  bool fullscreen = false;
};

// The first viewable window on `display` (":N") titled `title`, at any depth
// below the root.
XWindowPlace FindXWindow(const std::string& display, const std::string& title);

// Asks the window manager to maximise that window; false when there is no
// such window.
bool MaximiseXWindow(const std::string& display, const std::string& title);

}  // namespace test
