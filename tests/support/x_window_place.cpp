// Kept out of the tests' own files: Xlib's macros clash with GoogleTest's
// names.
#include "support/x_window_place.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>

#include "support/x_window_title.h"

namespace test {
namespace {

// Depth first from `window`; `top` is the root's child it lies in.
Window Find(Display* display, Window window, Window top, const std::string& title, Window& found_top) {
  // A window matches only when its WM_NAME equals the title and it is mapped and viewable, so an
  // unmapped window of that title is passed over and its children are searched instead; found_top
  // is written only on a match.
  XWindowAttributes attributes;
  if (XWindowTitled(display, window, title) && XGetWindowAttributes(display, window, &attributes) &&
      attributes.map_state == IsViewable) {
    found_top = top;
    return window;
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  // A window whose tree cannot be queried counts as not found, and the search goes on with its
  // next sibling.
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  // XQueryTree lists children bottom-most first, and the loop stops at the first match, so the
  // earliest match depth first in that order wins. Below the root `top` is 0, so each child of the
  // root becomes the top of its own subtree, and deeper calls pass that top down unchanged.
  for (unsigned i = 0; i < count && !found; ++i)
    found = Find(display, children[i], top ? top : children[i], title, found_top);
  if (children) XFree(children);
  return found;
}

Window FindTitled(Display* display, const std::string& title, Window& top) {
  return Find(display, DefaultRootWindow(display), 0, title, top);
}

// The rectangle includes the border: translating (-border, -border) gives the outer corner on the
// root, so a 100x50 window with a 1-pixel border comes out 102x52. When the attributes cannot be
// read, the outputs are left as they were.
void Place(Display* display, Window window, int& x, int& y, int& w, int& h) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a)) return;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), -a.border_width, -a.border_width, &x, &y,
                        &child);
  w = a.width + 2 * a.border_width;
  h = a.height + 2 * a.border_width;
}

// The callback runs only when the display opens, and the display is closed after it returns; false
// means `use` never ran.
bool WithDisplay(const std::string& name, const std::function<void(Display*)>& use) {
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return false;
  use(display);
  XCloseDisplay(display);
  return true;
}

}  // namespace

XWindowPlace FindXWindow(const std::string& display_name, const std::string& title) {
  XWindowPlace place;
  WithDisplay(display_name, [&](Display* display) {
    Window top = 0;
    const Window window = FindTitled(display, title, top);
    if (!window) return;
    place.found = true;
    XWindowAttributes a;
    XGetWindowAttributes(display, window, &a);
    Window child = 0;
    // Translating (0, 0) gives the corner inside the border, unlike the frame, which Place
    // measures outside its border.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &place.x, &place.y, &child);
    place.width = a.width;
    place.height = a.height;
    // `top` is the root's child holding the window, so this is the window manager's frame when
    // there is one and the window itself otherwise.
    Place(display, top, place.frame_x, place.frame_y, place.frame_width, place.frame_height);
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint)) {
      if (hint.res_name) place.res_name = hint.res_name;
      if (hint.res_class) place.res_class = hint.res_class;
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads up to 64 items of the atom list; without a readable property both state flags keep
    // their false defaults.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False,
                           XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data) {
      const auto* atoms = reinterpret_cast<const Atom*>(data);
      int maximised = 0;
      for (unsigned long i = 0; i < count; ++i) {
        maximised += atoms[i] == XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False) ||
                     atoms[i] == XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
        place.fullscreen |= atoms[i] == XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
      }
      // Both the vertical and the horizontal state must be listed; one alone does not count as
      // maximised.
      place.maximised = maximised == 2;
      XFree(data);
    }
  });
  return place;
}

bool MaximiseXWindow(const std::string& display_name, const std::string& title) {
  bool sent = false;
  WithDisplay(display_name, [&](Display* display) {
    Window top = 0;
    const Window window = FindTitled(display, title, top);
    if (!window) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // add
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    e.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    e.xclient.data.l[3] = 1;  // from an application
    // State changes go to the root with these masks, where window managers listen for them; `sent`
    // says only that the request went out, not that the window was maximised.
    sent = XSendEvent(display, DefaultRootWindow(display), False,
                      SubstructureRedirectMask | SubstructureNotifyMask, &e) != 0;
    XSync(display, False);
  });
  return sent;
}

}  // namespace test
