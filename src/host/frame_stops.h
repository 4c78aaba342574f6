// The two stops of each 70 Hz frame on a back end that follows the wall
// clock: the frame's start, where it waits for the wall clock and takes the
// host's input, and its display, 35 lines in, where the frame is shown. A
// polling program calls the back end some 100,000 times a machine second;
// only these are stops.
#pragma once

#include <cstdint>

#include "pc/clock.h"

namespace host {

class FrameStops {
 public:
  // The monitor shows a frame from the end of the retrace and the blank
  // lines after it: what the program has set up by then is in the picture.
  static constexpr int64_t kDisplayStartNs = 35 * pc::kScanLineNs;

  int64_t NextNs() const { return next_ns_; }

  // Machine time `t_ns` has reached the next frame's start.
  bool FrameStartDue(int64_t t_ns) const { return t_ns >= next_ns_ && !display_due_; }
  // The frame began at `t_ns` (where the wait for the wall clock left the
  // machine, which may be past its display).
  void Begin(int64_t t_ns) {
    const int64_t start = t_ns / pc::kFrameNs * pc::kFrameNs;
    next_frame_ns_ = start + pc::kFrameNs;
    next_ns_ = start + kDisplayStartNs;
    display_due_ = true;
  }
  // Machine time `t_ns` has reached the frame's display: the caller shows it.
  bool DisplayDue(int64_t t_ns) const { return t_ns >= next_ns_ && display_due_; }
  void Displayed() {
    display_due_ = false;
    next_ns_ = next_frame_ns_;
  }

 private:
  int64_t next_ns_ = 0;  // a frame's start, or its display
  int64_t next_frame_ns_ = 0;
  bool display_due_ = false;  // next_ns_ is the display
};

}  // namespace host
