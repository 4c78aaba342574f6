// The program's window as the bench sees it on its X server.
#include "x_window.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

#include "bench_support.h"

namespace present_bench {
namespace {

// A refused request (a window that went away or is not viewable yet) is
// reported through the return value of the call, not by ending the bench.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

// The error handler is set for the whole process before any request, so a refused request makes
// the call fail without ending the bench; damage_event_ gets the base that DrainUpdates adds to
// XDamageNotify.
XWindow::XWindow(const std::string& display) {
  display_ = XOpenDisplay(display.c_str());
  if (!display_) throw SetupError("cannot connect to the X server at " + display);
  XSetErrorHandler(IgnoreXError);
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XShmQueryExtension(display_)) throw SetupError("the X server has no MIT-SHM");
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
    throw SetupError("the X server has no XTEST");
  if (!XDamageQueryExtension(display_, &damage_event_, &error))
    throw SetupError("the X server has no DAMAGE");
}

// The image is freed before the connection closes, since detaching the shared memory needs the
// server.
XWindow::~XWindow() {
  FreeImage();
  if (damage_) XDamageDestroy(display_, damage_);
  XCloseDisplay(display_);
}

// Only direct children of the root are searched, and the first viewable one whose name matches
// exactly is taken; each success drops the previous image and damage watch, so calling again moves
// to a window that replaced the old one.
bool XWindow::Find(const std::string& name) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return false;
  Window found = 0;
  XWindowAttributes found_attributes{};
  for (unsigned i = 0; i < count && !found; ++i) {
    char* title = nullptr;
    XWindowAttributes a{};
    if (XFetchName(display_, children[i], &title) && title && name == title &&
        XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable) {
      found = children[i];
      found_attributes = a;
    }
    if (title) XFree(title);
  }
  if (children) XFree(children);
  if (!found) return false;

  FreeImage();
  if (damage_) XDamageDestroy(display_, damage_);
  window_ = found;
  width_ = found_attributes.width;
  height_ = found_attributes.height;
  // Made without memory; the shared segment is attached below.
  image_ =
      XShmCreateImage(display_, found_attributes.visual, static_cast<unsigned>(found_attributes.depth),
                      ZPixmap, nullptr, &shm_, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
  if (!image_) throw SetupError("cannot make a shared-memory image of the window");
  // AnyLit reads each row as uint32_t, so only 32-bit pixels will do.
  if (image_->bits_per_pixel != 32) {
    XDestroyImage(image_);
    image_ = nullptr;
    throw SetupError("the window is not of 32-bit pixels: use a screen of depth 24");
  }
  shm_.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * image_->height, IPC_CREAT | 0600);
  shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
  // Marked for removal at once, the segment is freed when both the bench and the server have
  // detached, even if the bench ends without FreeImage.
  shmctl(shm_.shmid, IPC_RMID, nullptr);  // goes away with its last user
  shm_.readOnly = False;
  if (shm_.shmaddr == reinterpret_cast<char*>(-1) || !XShmAttach(display_, &shm_))
    throw SetupError("cannot share memory with the X server");
  // Raw rectangles give one event per damaged rectangle, so one redraw can bring several;
  // measure.cpp merges those less than 4 ms apart.
  damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
  // Makes the server process the attach and the damage watch before the first Grab.
  XSync(display_, False);
  return true;
}

// The server detaches, and XSync waits for it, before the bench unmaps the memory; data is set to
// null so XDestroyImage does not free the shared block.
void XWindow::FreeImage() {
  if (!image_) return;
  XShmDetach(display_, &shm_);
  XSync(display_, False);
  shmdt(shm_.shmaddr);
  image_->data = nullptr;
  XDestroyImage(image_);
  image_ = nullptr;
}

// False before any successful Find, or when the server refuses, for example because the window
// went away.
bool XWindow::Grab() { return image_ && XShmGetImage(display_, window_, image_, 0, 0, AllPlanes); }

bool XWindow::AnyLit() const {
  // Only colour bits count, so the padding byte of a depth-24 pixel never makes a black pixel lit;
  // needs a successful Grab first.
  const auto colour = static_cast<uint32_t>(image_->red_mask | image_->green_mask | image_->blue_mask);
  for (int y = 0; y < height_; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(image_->data + static_cast<size_t>(y) * image_->bytes_per_line);
    for (int x = 0; x < width_; ++x)
      if (row[x] & colour) return true;
  }
  return false;
}

std::vector<uint8_t> XWindow::Pixels() const {
  // Includes any row padding, so the buffer keeps the layout Differs compares against.
  const auto* data = reinterpret_cast<const uint8_t*>(image_->data);
  return std::vector<uint8_t>(data, data + static_cast<size_t>(image_->bytes_per_line) * image_->height);
}

bool XWindow::Differs(const std::vector<uint8_t>& pixels) const {
  // A size that differs, as after a resize, counts as a change.
  return pixels.size() != static_cast<size_t>(image_->bytes_per_line) * image_->height ||
         std::memcmp(pixels.data(), image_->data, pixels.size()) != 0;
}

void XWindow::Key(unsigned long keysym, bool down) {
  // Focus is set before every key so the key goes to the window even if focus moved.
  XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down, CurrentTime);
  XFlush(display_);
}

void XWindow::Tap(unsigned long keysym) {
  Key(keysym, true);
  Key(keysym, false);
}

// Reads every queued event, counts only damage notices and drops the rest.
int XWindow::DrainUpdates() {
  int updates = 0;
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
    updates += event.type == damage_event_ + XDamageNotify;
  }
  return updates;
}

// The time returned is when the bench received the updates, not when the server drew them.
int64_t XWindow::NextUpdate(int64_t deadline_ns) {
  for (;;) {
    if (DrainUpdates() > 0) return NowNs();
    const int64_t left = deadline_ns - NowNs();
    if (left <= 0) return -1;
    pollfd p = {ConnectionNumber(display_), POLLIN, 0};
    // Waits whole milliseconds, rounded up so 0.3 ms left waits 1 ms, not 0; each wait is at most
    // 1 s, after which the loop checks again.
    poll(&p, 1, static_cast<int>(std::min<int64_t>((left + kMs - 1) / kMs, 1000)));
  }
}

void XWindow::DropUpdates() {
  // XSync first, so damage caused before the call has reached the queue and is dropped with it.
  XSync(display_, False);
  DrainUpdates();
}

}  // namespace present_bench
