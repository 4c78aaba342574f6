// The browser back end. As on the desktop, each 70 Hz frame has two stops
// (host/frame_stops.h): at its start the machine waits for the wall clock,
// handing the browser control meanwhile (the page lives, its events queue
// up), and takes the queued keys and pointer; at the end of the retrace and
// the blank lines after it the frame goes to the canvas, when what it shows
// has changed.
#include "host/web/web_backend.h"

#include <algorithm>

#include "host/frame_state.h"
#include "host/key_codes.h"
#include "host/web/keymap.h"
#include "pc/clock.h"
#include "pc/keyboard.h"

namespace host::web {
namespace {

constexpr int64_t kMsNs = 1'000'000;
// The browser wakes a sleeper a little late, every time. The machine then
// runs on behind the wall clock and catches up (its next sleeps are
// shorter) rather than skip that time: a skip, each frame, would lose the
// program time it counts in retraces. Only further behind (a hidden tab is
// woken once a second) does the machine jump to the wall clock.
constexpr int64_t kMaxBehindNs = 200 * kMsNs;
// The worklet starts 100 ms ahead; sound goes to it in pieces well below.
constexpr size_t kAudioHandOverSamples = 2048;

void SendCodes(const ScanCodes& codes, uint8_t ascii) {
  for (int i = 0; i < codes.count; ++i) pc::QueueScanCode(codes.bytes[i], i == codes.count - 1 ? ascii : 0);
}

Rect OutputArea() {
  const page::Size size = page::OutputSize();
  return PictureArea(std::max(size.w, 1), std::max(size.h, 1));
}

}  // namespace

WebBackend::WebBackend() : test_limit_ns_(page::TestLimitNs()), area_(OutputArea()) {}

int64_t WebBackend::NextWakeNs() const {
  return test_limit_ns_ >= 0 ? std::min(stops_.NextNs(), test_limit_ns_) : stops_.NextNs();
}

int64_t WebBackend::Advance(int64_t t_ns) {
  if (test_limit_ns_ >= 0 && t_ns >= test_limit_ns_) HoldForTest(t_ns);
  if (stops_.FrameStartDue(t_ns)) {
    HandOverAudio();
    if (test_limit_ns_ < 0) t_ns = WaitForWall(t_ns);
    stops_.Begin(t_ns);
  }
  if (stops_.DisplayDue(t_ns)) {
    stops_.Displayed();
    Present(t_ns, false);
  }
  return t_ns;
}

// Hands the browser control until the wall clock reaches machine time
// `t_ns` (at least once a frame, so that the page never freezes), then
// takes the events that came; answers the machine time reached.
int64_t WebBackend::WaitForWall(int64_t t_ns) {
  if (wall_origin_ns_ < 0) wall_origin_ns_ = page::NowNs() - t_ns;
  pointer_.BeginFrame();
  const int64_t ahead_ns = t_ns - (page::NowNs() - wall_origin_ns_);
  page::Sleep(static_cast<int>(std::max<int64_t>(0, ahead_ns / kMsNs)));
  TakeEvents();
  const Rect area = OutputArea();
  if (!(area == area_)) {
    area_ = area;
    shown_.clear();  // drawn again where the picture now goes
  }
  const int64_t wall_ns = page::NowNs() - wall_origin_ns_;
  return wall_ns - t_ns > kMaxBehindNs ? wall_ns : t_ns;
}

// Test mode: the machine stands at `t_ns`, its frame on the canvas, until
// the test moves the limit on; the events the test made meanwhile go in now.
void WebBackend::HoldForTest(int64_t t_ns) {
  Present(t_ns, true);
  while (t_ns >= test_limit_ns_) {
    page::Reached(t_ns);
    page::Sleep(0);
    pointer_.BeginFrame();
    TakeEvents();
    test_limit_ns_ = page::TestLimitNs();
  }
}

void WebBackend::TakeEvents() {
  page::Event e;
  while (page::NextEvent(e)) {
    switch (e.kind) {
      case page::Event::KeyDown:
      case page::Event::KeyUp: OnKey(e); break;
      case page::Event::Move: pointer_.Move(area_, e.x, e.y, e.dx, e.dy); break;
      case page::Event::Button: pointer_.Button(e.button & 1, (e.button & 0x100) != 0); break;
      case page::Event::Wheel: pointer_.Wheel(e.wheel); break;
      case page::Event::Stop: pc::RequestStop(0); break;
      case page::Event::Blur: ReleaseAllKeys(); break;
      default: break;
    }
  }
}

void WebBackend::OnKey(const page::Event& e) {
  const uint16_t key = KeyForCode(e.code);
  if (key == 0) return;
  const auto held = std::find(held_.begin(), held_.end(), key);
  if (e.kind == page::Event::KeyUp) {
    if (held == held_.end()) return;
    held_.erase(held);
    SendCodes(KeyBreakCodes(key), 0);
    return;
  }
  if (held == held_.end()) held_.push_back(key);
  const Modifiers mods{(e.modifiers & 1) != 0, (e.modifiers & 2) != 0, (e.modifiers & 4) != 0};
  // The browser's auto-repeat sends the make code again, as the keyboard's
  // typematic does.
  SendCodes(KeyMakeCodes(key, mods.ctrl), BiosChar(key, mods, static_cast<char32_t>(e.text)));
}

void WebBackend::ReleaseAllKeys() {
  for (const uint16_t key : held_) SendCodes(KeyBreakCodes(key), 0);
  held_.clear();
}

void WebBackend::Present(int64_t machine_ns, bool force) {
  const int64_t frame_number = machine_ns / pc::kFrameNs;
  VisibleState(frame_number, state_);
  if (!force && state_ == shown_) return;
  shown_.swap(state_);
  RenderPixelsInto(frame_, frame_number);
  page::Show(frame_, area_);
}

// The chip's sound to the page's worklet, some 40 ms at a time (fewer
// messages for the page); the machine makes sound only while the page
// plays it.
void WebBackend::HandOverAudio() {
  if (sound_on_ && audio_pending_.size() < kAudioHandOverSamples) return;
  if (sound_on_) page::Play(audio_pending_.data(), audio_pending_.size());
  audio_pending_.clear();
  sound_on_ = page::SoundOn();
}

void WebBackend::QueueAudio(std::span<const int16_t> samples) {
  audio_pending_.insert(audio_pending_.end(), samples.begin(), samples.end());
}

void WebBackend::Finish() { Present(pc::NowNs(), true); }

}  // namespace host::web
