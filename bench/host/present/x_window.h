// The program's window as the bench sees it on its X server: found by name,
// its pixels read through shared memory, keys sent with XTest, and its
// updates heard as XDamage events.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>

#include <cstdint>
#include <string>
#include <vector>

namespace present_bench {

class XWindow {
 public:
  // Connects to `display`; throws SetupError when the server lacks an
  // extension the bench needs.
  explicit XWindow(const std::string& display);
  ~XWindow();
  XWindow(const XWindow&) = delete;
  XWindow& operator=(const XWindow&) = delete;

  // Looks for a viewable top-level window named `name` and starts watching
  // it; false while there is none.
  bool Find(const std::string& name);
  int width() const { return width_; }
  int height() const { return height_; }

  // Reads the window's pixels; false when the server refused.
  bool Grab();
  bool AnyLit() const;  // a grabbed pixel that is not black
  std::vector<uint8_t> Pixels() const;
  bool Differs(const std::vector<uint8_t>& pixels) const;

  void Key(unsigned long keysym, bool down);
  void Tap(unsigned long keysym);  // press and release

  // Waits until the window was drawn to or `deadline_ns` passed; returns
  // the time the updates were received (CLOCK_MONOTONIC), or -1 at the
  // deadline. Updates already queued are returned at once.
  int64_t NextUpdate(int64_t deadline_ns);
  void DropUpdates();  // forgets the updates received so far

 private:
  void FreeImage();
  int DrainUpdates();

  Display* display_ = nullptr;
  Window window_ = 0;
  Damage damage_ = 0;
  int damage_event_ = 0;
  int width_ = 0, height_ = 0;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
};

}  // namespace present_bench
