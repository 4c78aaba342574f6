// The SDL2 back end. The machine clock follows the wall clock. At each 70 Hz
// frame start the machine waits for the wall clock, taking the host's events
// as they come, so that a polling program does not burn a core; the keys go
// in at the frame start, and the frame is shown as soon as the machine has
// run through the retrace, with what the program made of them, but only
// when what it shows has changed.
#include "host/sdl/sdl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/frame_state.h"
#include "host/icon.h"
#include "host/posix/host_signals.h"
#include "host/sdl/bare_x11.h"
#include "host/sdl/keymap.h"
#include "host/sdl/quiet_alsa.h"
#include "host/sdl/screenshot.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/opl2.h"
#include "pc/video.h"

namespace host::sdl {
namespace {

// Ahead of the wall clock by less than this, a frame is not worth a sleep.
constexpr int64_t kAheadNs = 200'000;
// Once the picture has stood still this many frames, the machine runs up
// to kIdleAheadFrames ahead of the wall clock before it sleeps, and comes
// back at once for any event: one wake-up in five frames, and a key shows
// as soon as it is pressed. The sound it makes meanwhile is only queued
// further ahead. The lead it had then shrinks by kLeadDecayNs a frame, so
// that the frames after the key keep their pace.
constexpr int kStillFrames = 35;
constexpr int kIdleAheadFrames = 4;
constexpr int64_t kLeadDecayNs = 1'000'000;
// The device takes its sound in blocks of this many samples (82 ms): few
// wake-ups for its thread; the music has no picture to keep pace with.
constexpr int kAudioBlockSamples = 4096;
// Sound queued ahead of the device: start playing at a block and 50 ms, and
// drop the queue when it grows past the upper bound (the program was held
// up).
constexpr int kAudioStartSamples = kAudioBlockSamples + pc::kOplRateHz * 50 / 1000;
constexpr int kAudioMaxSamples = kAudioStartSamples + pc::kOplRateHz * 300 / 1000;
// No sound device is no error: the program runs on, silently.
constexpr char kNoAudio[] = "zulander: music is off: no audio device was found\n";
// What the window manager's frame may add around a window, room kept for it
// within the display's usable area: the title bar is never out of reach.
constexpr int kFrameRoomW = 16, kFrameRoomH = 64;

std::vector<int64_t> ParseTimes(const char* text) {
  std::vector<int64_t> times;
  while (text && *text) {
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (end == text) break;
    times.push_back(std::llround(seconds * 1e9));
    text = *end == ',' ? end + 1 : end;
  }
  std::sort(times.begin(), times.end());
  return times;
}

}  // namespace

SdlBackend::SdlBackend(const WindowState& window, bool mute, bool gpu) {
  // Our own handlers turn SIGINT and SIGTERM into the program's ordinary end.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (const char* dir = std::getenv("ZUL_SHOT_DIR"); dir && *dir) {
    shot_dir_ = dir;
    shot_times_ns_ = ParseTimes(std::getenv("ZUL_SHOT_TIMES"));
  }
  OpenWindow(window, gpu);
  muted_ = mute;
  audio_to_open_ = window_ && !mute;
}

SdlBackend::~SdlBackend() {
  if (audio_) SDL_CloseAudioDevice(audio_);
  presenter_.reset();
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlBackend::OpenWindow(const WindowState& window, bool gpu) {
  // The window's class on X (WM_CLASS) and its Wayland app id name the
  // desktop entry, which gives it its name and icon in the desktop's lists.
  ::setenv("SDL_VIDEO_X11_WMCLASS", ZUL_APP_ID, 1);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", ZUL_APP_ID, 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "zulander: no display: %s\n", SDL_GetError());
    return;
  }
  // SDL falls back to a driver that shows nothing; without a display the
  // machine has no VGA, unless SDL_VIDEODRIVER asks for that driver.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !(asked && std::strstr(asked, driver))) {
    std::fprintf(stderr, "zulander: no display\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  // The window, its renderer and the sound start threads of their own.
  const posix::StopSignalsHeld held;
  // The display less its panels, and the room the window's frame takes.
  SDL_Rect usable{0, 0, 0, 0};
  const bool bounded = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  const int room_w = std::max(kMinWindowSide, usable.w - kFrameRoomW);
  const int room_h = std::max(kMinWindowSide, usable.h - kFrameRoomH);
  windowed_w_ = window.width;
  windowed_h_ = window.height;
  if (windowed_w_ <= 0 || windowed_h_ <= 0) {
    // 4:3 at the largest of 1440x1080, 960x720, 720x540 that fits the desktop.
    windowed_w_ = 720;
    if (bounded) {
      for (int w : {1440, 960})
        if (w <= room_w && w * 3 / 4 <= room_h) {
          windowed_w_ = w;
          break;
        }
    }
    windowed_h_ = windowed_w_ * 3 / 4;
  } else if (bounded) {
    const WindowSize fit = FitWindowSize({windowed_w_, windowed_h_}, room_w, room_h);
    windowed_w_ = std::max(kMinWindowSide, fit.width);
    windowed_h_ = std::max(kMinWindowSide, fit.height);
  }
  // Centred in the usable area, not over a panel.
  if (bounded) {
    windowed_x_ = usable.x + std::max(0, (usable.w - windowed_w_) / 2);
    windowed_y_ = usable.y + std::max(0, (usable.h - windowed_h_) / 2);
  }
  window_ = SDL_CreateWindow("Zulander magazine", windowed_x_, windowed_y_, windowed_w_, windowed_h_,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    std::fprintf(stderr, "zulander: no window: %s\n", SDL_GetError());
    return;
  }
  SetIcon();
  bare_x11_ = OnBareX11(window_);
  // Opened as a window first, so that leaving full screen has a place to go.
  if (window.fullscreen) ToggleFullScreen();
  SDL_SetWindowMinimumSize(window_, kMinWindowSide, kMinWindowSide);
  if (gpu) {
    presenter_ = MakeGpuPresenter(window_);
    if (!presenter_)
      std::fprintf(stderr, "zulander: no graphics card renderer (%s): drawing on the processor\n",
                   SDL_GetError());
  }
  if (!presenter_) presenter_ = MakeSurfacePresenter(window_);
  if (!presenter_) {
    std::fprintf(stderr, "zulander: no window surface: %s\n", SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return;
  }
  event_wait_ = std::make_unique<EventWait>(window_);
}

void SdlBackend::SetIcon() {
  Frame icon = RenderIcon(64);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgb.data(), icon.width, icon.height, 24,
                                                            icon.width * 3, SDL_PIXELFORMAT_RGB24);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void SdlBackend::OpenAudio() {
  const posix::StopSignalsHeld held;  // the audio thread never takes them
  SilenceAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fputs(kNoAudio, stderr);
    return;
  }
  SDL_AudioSpec want{};
  want.freq = pc::kOplRateHz;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kAudioBlockSamples;
  SDL_AudioSpec have{};
  // SDL converts to whatever the device plays.
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!audio_) std::fputs(kNoAudio, stderr);
}

int64_t SdlBackend::Advance(int64_t t_ns) {
  if (wall_origin_ns_ < 0) wall_origin_ns_ = WallNs() - t_ns;
  // Between the frame's stops the machine runs ahead of the wall clock by at
  // most one frame.
  if (stops_.FrameStartDue(t_ns)) {
    HandOverAudio();
    const bool idle = still_frames_ >= kStillFrames && mouse_.Settled();
    t_ns = window_ ? WaitForWall(t_ns, idle) : std::max(t_ns, WallNs() - wall_origin_ns_);
    stops_.Begin(t_ns);
  }
  if (stops_.DisplayDue(t_ns)) {
    stops_.Displayed();
    if (window_) PresentIfChanged(t_ns, false);
  }
  return t_ns;
}

// Waits until the wall clock reaches machine time `t_ns`, handling the
// host's events as they arrive; answers the machine time reached. `idle`:
// the picture stands still, and the machine may run ahead (see
// kIdleAheadFrames).
int64_t SdlBackend::WaitForWall(int64_t t_ns, bool idle) {
  mouse_.BeginFrame(window_, presenter_->Renderer());
  const int64_t ahead = t_ns - (WallNs() - wall_origin_ns_);
  if (idle && ahead < kIdleAheadFrames * pc::kFrameNs) {
    lead_ns_ = std::max(lead_ns_, ahead);
    return t_ns;
  }
  lead_ns_ = idle ? kAheadNs : std::max(kAheadNs, lead_ns_ - kLeadDecayNs);
  SDL_Event e;
  bool look = true;
  for (;;) {
    bool taken = false;
    while (look && SDL_PollEvent(&e)) {
      OnEvent(e);
      taken = true;
    }
    const int64_t wall = WallNs() - wall_origin_ns_;
    if (idle && taken) lead_ns_ = std::max(kAheadNs, t_ns - wall);
    if (t_ns - wall <= lead_ns_) return std::max(t_ns, wall);
    look = event_wait_->Until(wall_origin_ns_ + t_ns - lead_ns_);
  }
}

void SdlBackend::OnEvent(const SDL_Event& e) {
  still_frames_ = 0;
  if (mouse_.OnEvent(e, window_, presenter_->Renderer())) return;
  switch (e.type) {
    case SDL_QUIT: pc::RequestStop(0); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: OnKey(e.key); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAllKeys();
      // The first map may undo what full screen asked of a bare server.
      if (bare_x11_ && IsFullScreen()) CoverDisplay(window_);
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        presenter_->Invalidate();
        needs_present_ = true;
      }
      break;
    default: break;
  }
}

void SdlBackend::OnKey(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  const bool down = key.type == SDL_KEYDOWN;
  if (code < 0 || code >= SDL_NUM_SCANCODES) return;
  // The machine sees the modifiers of a host key, not the key; a key it
  // holds is let go as usual, whatever is held with it by then.
  if (const HostKey host_key = HostKeyFor(code, key.keysym.sym, key.keysym.mod);
      host_key != HostKey::None && (down || !held_[code])) {
    if (down && !key.repeat) OnHostKey(host_key);
    return;
  }
  if (!down) {
    if (!held_[code]) return;
    held_[code] = false;
    const ScanCodes codes = BreakCodes(code);
    SendCodes(codes.bytes, codes.count, 0);
    return;
  }
  // The layout's character for this key arrives as the text event after it.
  char32_t text = 0;
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
      next.type == SDL_TEXTINPUT) {
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    text = FirstCodePoint(next.text.text);
  }
  held_[code] = true;
  const ScanCodes codes = MakeCodes(code, key.keysym.mod);
  // Auto-repeat sends the make code again, as the keyboard's typematic does.
  SendCodes(codes.bytes, codes.count, BiosChar(code, key.keysym.sym, key.keysym.mod, text));
}

void SdlBackend::OnHostKey(HostKey key) {
  switch (key) {
    case HostKey::FullScreen: ToggleFullScreen(); break;
    case HostKey::Screenshot: TakeScreenshot(); break;
    case HostKey::Mute: ToggleMute(); break;
    // Through the program's exit steps, as closing the window does.
    case HostKey::Quit: pc::RequestStop(0); break;
    case HostKey::None: break;
  }
}

// The frame the window shows now, as the adapter made it.
void SdlBackend::TakeScreenshot() {
  FramePixels& shown = frames_[next_frame_ ^ 1];
  if (!drawn_before_) RenderPixelsInto(shown, pc::NowNs() / pc::kFrameNs);
  Frame picture;
  ToRgb(shown, picture);
  const std::string folder =
      PicturesFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), std::getenv("XDG_PICTURES_DIR"));
  const std::string path = SaveScreenshot(picture, folder, std::time(nullptr));
  if (path.empty())
    std::fprintf(stderr, "zulander: the screen could not be saved in %s\n",
                 folder.empty() ? "a pictures folder (HOME is not set)" : folder.c_str());
  else std::fprintf(stderr, "zulander: screen saved as %s\n", path.c_str());
}

// Muted, the chip runs on but makes no samples; the device, opened only now
// if --mute kept it closed, stops at once and starts again with new sound.
void SdlBackend::ToggleMute() {
  muted_ = !muted_;
  if (muted_) {
    if (!audio_) return;
    SDL_PauseAudioDevice(audio_, 1);
    SDL_ClearQueuedAudio(audio_);
    audio_started_ = false;
  } else if (!audio_ && !audio_tried_ && window_) {
    audio_to_open_ = false;
    audio_tried_ = true;
    OpenAudio();
  }
}

void SdlBackend::SendCodes(const uint8_t* bytes, int count, uint8_t ascii) {
  for (int i = 0; i < count; ++i) pc::QueueScanCode(bytes[i], i == count - 1 ? ascii : 0);
}

void SdlBackend::ReleaseAllKeys() {
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    if (!held_[code]) continue;
    held_[code] = false;
    const ScanCodes codes = BreakCodes(static_cast<SDL_Scancode>(code));
    SendCodes(codes.bytes, codes.count, 0);
  }
}

bool SdlBackend::IsFullScreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlBackend::ToggleFullScreen() {
  const bool full = IsFullScreen();
  if (!full) {
    SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
    SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
    was_maximised_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
  }
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // A window manager forgets the maximised state in full screen.
  if (full && was_maximised_) SDL_MaximizeWindow(window_);
  if (bare_x11_) {
    // Nobody else resizes the window here, neither way.
    if (full) {
      SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
      SDL_SetWindowPosition(window_, windowed_x_, windowed_y_);
    } else {
      CoverDisplay(window_);
    }
  }
  needs_present_ = true;
}

WindowState SdlBackend::WindowStateNow() const {
  WindowState state{windowed_w_, windowed_h_, false};
  if (!window_) return state;
  state.fullscreen = IsFullScreen();
  if (!state.fullscreen) SDL_GetWindowSize(window_, &state.width, &state.height);
  return state;
}

void SdlBackend::PresentIfChanged(int64_t machine_ns, bool force) {
  const int64_t frame_number = machine_ns / pc::kFrameNs;
  const bool shot_due = next_shot_ < shot_times_ns_.size() && machine_ns >= shot_times_ns_[next_shot_];
  VisibleState(frame_number, state_);
  if (!force && !shot_due && !needs_present_ && state_ == shown_) {
    ++still_frames_;
    return;
  }
  still_frames_ = 0;
  shown_.swap(state_);
  needs_present_ = false;

  // A scroll moves the picture up by as many lines as the text moved.
  const bool text = pc::Video().mode != 0x13;
  const int origin = text ? pc::CrtcStartCell() / 80 * 16 + pc::CrtcRowScan() : 0;
  FramePixels& frame = frames_[next_frame_];
  RenderPixelsInto(frame, frame_number);
  presenter_->Draw(frame, drawn_before_ ? &frames_[next_frame_ ^ 1] : nullptr, origin - drawn_origin_);
  next_frame_ ^= 1;
  drawn_before_ = true;
  drawn_origin_ = origin;
  // A capture holds the machine: its wall time is not time the machine lost,
  // so the clock does not jump past the next captures after it.
  const int64_t capture_start_ns = shot_due ? WallNs() : 0;
  while (shot_due && next_shot_ < shot_times_ns_.size() && machine_ns >= shot_times_ns_[next_shot_]) {
    char name[32];
    std::snprintf(name, sizeof name, "at-%lld",
                  static_cast<long long>(shot_times_ns_[next_shot_] / 1'000'000));
    Capture(name, frame);
    ++next_shot_;
  }
  if (shot_due) wall_origin_ns_ += WallNs() - capture_start_ns;
  presenter_->Present();
  // The sound device, which may take a while to open, after the first picture.
  if (audio_to_open_) {
    audio_to_open_ = false;
    audio_tried_ = true;
    OpenAudio();
  }
}

// Writes NAME.png (the window as drawn), NAME-frame.png (the adapter's frame)
// and NAME.txt (the visible text) into the capture folder.
void SdlBackend::Capture(const std::string& name, const FramePixels& frame) {
  const std::string base = shot_dir_ + "/" + name;
  Frame picture;
  if (presenter_->ReadWindow(picture)) WritePng(base + ".png", picture);
  ToRgb(frame, picture);
  WritePng(base + "-frame.png", picture);
  if (std::FILE* f = std::fopen((base + ".txt").c_str(), "w")) {
    const std::string text = VisibleText();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

// The chip's sound comes in many short pieces (each register write ends
// one); the device's queue takes them once a frame.
void SdlBackend::QueueAudio(std::span<const int16_t> samples) {
  if (audio_) audio_pending_.insert(audio_pending_.end(), samples.begin(), samples.end());
}

void SdlBackend::HandOverAudio() {
  if (!audio_ || audio_pending_.empty()) return;
  const std::span<const int16_t> samples = audio_pending_;
  uint32_t queued = SDL_GetQueuedAudioSize(audio_) / 2u;
  if (queued > static_cast<uint32_t>(kAudioMaxSamples)) {
    SDL_ClearQueuedAudio(audio_);
    SDL_PauseAudioDevice(audio_, 1);
    audio_started_ = false;
    queued = 0;
  }
  SDL_QueueAudio(audio_, samples.data(), static_cast<uint32_t>(samples.size_bytes()));
  if (!audio_started_ && queued + samples.size() >= static_cast<uint32_t>(kAudioStartSamples)) {
    SDL_PauseAudioDevice(audio_, 0);
    audio_started_ = true;
  }
  audio_pending_.clear();
}

void SdlBackend::Finish() {
  if (!window_) return;
  PresentIfChanged(pc::NowNs(), true);
  if (!shot_dir_.empty()) Capture("final", frames_[next_frame_ ^ 1]);
}

}  // namespace host::sdl
