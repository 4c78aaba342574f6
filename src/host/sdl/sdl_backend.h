// The SDL2 back end: a window that shows the adapter, keyboard and mouse into
// the emulated PC, sound out, all on the wall clock.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/capture.h"
#include "host/frame_stops.h"
#include "host/sdl/event_wait.h"
#include "host/sdl/host_keys.h"
#include "host/sdl/mouse_input.h"
#include "host/sdl/presenter.h"
#include "host/sdl/window_state.h"
#include "pc/backend.h"

namespace host::sdl {

class SdlBackend final : public pc::Backend {
 public:
  // `window`: the size to open at (0: the largest standard size that fits;
  // a larger one than the display's usable area is made to fit) and whether
  // in full screen. `mute`: no audio device is opened until the mute key
  // turns the sound on. `gpu`: the graphics card scales the picture.
  SdlBackend(const WindowState& window, bool mute, bool gpu);
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;
  ~SdlBackend() override;

  bool HasDisplay() const override { return window_ != nullptr; }
  int64_t Advance(int64_t t_ns) override;
  int64_t NextWakeNs() const override { return stops_.NextNs(); }
  bool WantsAudio() const override { return audio_ != 0 && !muted_; }
  void QueueAudio(std::span<const int16_t> samples) override;

  // The program has ended: shows its last screen and writes the final capture.
  void Finish();

  // The windowed size (kept while in full screen) and the full-screen state.
  WindowState WindowStateNow() const;

 private:
  void OpenWindow(const WindowState& window, bool gpu);
  void OpenAudio();
  void HandOverAudio();
  int64_t WaitForWall(int64_t t_ns, bool idle);
  void OnEvent(const SDL_Event& e);
  void OnKey(const SDL_KeyboardEvent& key);
  void OnHostKey(HostKey key);
  void TakeScreenshot();
  void ToggleMute();
  void ReleaseAllKeys();
  void SendCodes(const uint8_t* bytes, int count, uint8_t ascii);
  void PresentIfChanged(int64_t machine_ns, bool force);
  void Capture(const std::string& name, const FramePixels& frame);
  void SetIcon();
  bool IsFullScreen() const;
  void ToggleFullScreen();

  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
  std::unique_ptr<EventWait> event_wait_;
  int windowed_w_ = 0, windowed_h_ = 0;
  bool bare_x11_ = false;  // an X server without a window manager
  int windowed_x_ = SDL_WINDOWPOS_CENTERED, windowed_y_ = SDL_WINDOWPOS_CENTERED;
  bool was_maximised_ = false;  // before full screen
  bool audio_to_open_ = false;
  bool audio_tried_ = false;  // the device was looked for
  bool muted_ = false;
  SDL_AudioDeviceID audio_ = 0;
  bool audio_started_ = false;
  std::vector<int16_t> audio_pending_;  // made since the frame began

  int64_t wall_origin_ns_ = -1;  // wall clock at machine time 0
  FrameStops stops_;
  // The frame being drawn and the one drawn before, in turns.
  FramePixels frames_[2];
  int next_frame_ = 0;
  bool drawn_before_ = false;
  int drawn_origin_ = 0;        // the text line at the top of the last frame
  std::vector<uint8_t> shown_;  // what the last presented frame was made of
  std::vector<uint8_t> state_;  // the same, now
  bool needs_present_ = true;
  int still_frames_ = 0;  // frames in a row that showed nothing new and took no event
  int64_t lead_ns_ = 0;   // how far the machine may run ahead of the wall clock

  bool held_[SDL_NUM_SCANCODES] = {};
  MouseInput mouse_;

  // Captures for tests: ZUL_SHOT_DIR and ZUL_SHOT_TIMES.
  std::string shot_dir_;
  std::vector<int64_t> shot_times_ns_;
  size_t next_shot_ = 0;
};

}  // namespace host::sdl
