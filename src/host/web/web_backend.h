// The browser back end: the adapter on the page's canvas, the page's keys
// and pointer into the emulated PC, sound to the page's audio worklet, all
// on the wall clock; in the page's test mode, on a clock the test moves.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/capture.h"
#include "host/frame_stops.h"
#include "host/pointer.h"
#include "host/web/page.h"
#include "pc/backend.h"

namespace host::web {

class WebBackend final : public pc::Backend {
 public:
  WebBackend();

  bool HasDisplay() const override { return true; }
  int64_t Advance(int64_t t_ns) override;
  int64_t NextWakeNs() const override;
  bool WantsAudio() const override { return sound_on_; }
  void QueueAudio(std::span<const int16_t> samples) override;

  // The program has ended: shows its last screen.
  void Finish();

 private:
  int64_t WaitForWall(int64_t t_ns);
  void HoldForTest(int64_t t_ns);
  void HandOverAudio();
  void TakeEvents();
  void OnKey(const page::Event& e);
  void ReleaseAllKeys();
  void Present(int64_t machine_ns, bool force);

  int64_t test_limit_ns_ = -1;   // test mode: where the machine stops next
  int64_t wall_origin_ns_ = -1;  // wall clock at machine time 0
  FrameStops stops_;
  bool sound_on_ = false;
  std::vector<int16_t> audio_pending_;

  FramePixels frame_;
  std::vector<uint8_t> shown_, state_;  // what the shown frame and the next are made of
  Rect area_;

  std::vector<uint16_t> held_;  // keys down, to let go when the page loses focus
  PointerInput pointer_;
};

}  // namespace host::web
