// Kept out of the tests' own files: Xlib's macros (Bool, Status, None...)
// clash with GoogleTest's names.
#include "support/x_window_shot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/x_window_title.h"

namespace test {
namespace {

// The 8-bit channel that `mask` selects from `pixel`.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
  // Shifts mask and pixel right together until the mask's lowest bit is set, then keeps the masked
  // bits. With mask FF00h, pixel 123456h becomes 1234h and gives 34h. A zero mask returns 0 at
  // once, because the loop would otherwise never end.
  if (mask == 0) return 0;
  while (!(mask & 1)) {
    mask >>= 1;
    pixel >>= 1;
  }
  return static_cast<uint8_t>(pixel & mask);
}

}  // namespace

XWindowShot ShootXWindow(const std::string& display_name, const std::string& title) {
  XWindowShot shot;
  Display* display = XOpenDisplay(display_name.c_str());
  if (!display) return shot;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // Only the root's direct children are looked at, not windows nested below them.
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  // A width above zero marks a shot taken and ends the search.
  for (unsigned i = 0; i < count && shot.width == 0; ++i) {
    XWindowAttributes attributes;
    if (!XWindowTitled(display, children[i], title) ||
        !XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
      continue;
    XImage* image = XGetImage(display, children[i], 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    // When the image cannot be read, the next child with the title is tried.
    if (!image) continue;
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.rgb.reserve(static_cast<size_t>(shot.width) * shot.height * 3);
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        // XGetPixel reads each pixel, so the image's own depth and byte order need no handling
        // here.
        const unsigned long pixel = XGetPixel(image, x, y);
        shot.rgb.push_back(Channel(pixel, image->red_mask));
        shot.rgb.push_back(Channel(pixel, image->green_mask));
        shot.rgb.push_back(Channel(pixel, image->blue_mask));
      }
    XDestroyImage(image);
  }
  if (children) XFree(children);
  XCloseDisplay(display);
  return shot;
}

}  // namespace test
