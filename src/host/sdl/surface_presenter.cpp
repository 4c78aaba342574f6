// Frames scaled on the processor into SDL's window surface, which SDL hands
// to the display as it is (through shared memory on X11). Only the picture
// is sent again after a change; the black around it only after a resize.
#include <cstring>

#include "host/scale.h"
#include "host/sdl/presenter.h"

namespace host::sdl {
namespace {

class SurfacePresenter final : public Presenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}
  ~SurfacePresenter() override {
    if (staging_) SDL_FreeSurface(staging_);
  }

  void Draw(const FramePixels& frame, const FramePixels* previous, int moved_up) override;
  bool ReadWindow(Frame& out) override;
  void Present() override;
  void Invalidate() override { whole_ = true; }

 private:
  SDL_Surface* StagingFor(const Rect& picture);

  SDL_Window* window_;
  SDL_Surface* surface_ = nullptr;  // the window's, as last drawn into
  Rect picture_;
  bool whole_ = true;
  PictureScaler scaler_;
  // For a window surface in another format: the picture, converted on copy.
  SDL_Surface* staging_ = nullptr;
};

// 0xFFRRGGBB words as SDL names them.
bool TakesOurWords(const SDL_Surface* s) {
  return s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

SDL_Surface* SurfacePresenter::StagingFor(const Rect& picture) {
  if (staging_ && staging_->w == picture.w && staging_->h == picture.h) return staging_;
  if (staging_) SDL_FreeSurface(staging_);
  staging_ = SDL_CreateRGBSurfaceWithFormat(0, picture.w, picture.h, 32, SDL_PIXELFORMAT_ARGB8888);
  return staging_;
}

void SurfacePresenter::Draw(const FramePixels& frame, const FramePixels* previous, int moved_up) {
  SDL_Surface* s = SDL_GetWindowSurface(window_);  // a new one after a resize
  if (!s) return;
  const Rect picture = PictureArea(s->w, s->h);
  if (s != surface_ || !(picture == picture_)) whole_ = true;
  surface_ = s;
  picture_ = picture;
  // The black around the picture, if there is any.
  if (whole_ && (picture.w != s->w || picture.h != s->h))
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  scaler_.Prepare(frame.width, frame.height, picture.w, picture.h);
  const uint32_t* before = previous ? previous->pixels.data() : nullptr;
  if (TakesOurWords(s)) {
    if (SDL_LockSurface(s) != 0) return;
    auto* first = static_cast<uint8_t*>(s->pixels) + picture.y * s->pitch + picture.x * 4;
    scaler_.Scale(frame.pixels.data(), first, s->pitch, before, moved_up);
    SDL_UnlockSurface(s);
    return;
  }
  SDL_Surface* staging = StagingFor(picture);
  if (!staging) return;
  scaler_.Scale(frame.pixels.data(), static_cast<uint8_t*>(staging->pixels), staging->pitch, before,
                moved_up);
  SDL_Rect to{picture.x, picture.y, picture.w, picture.h};
  SDL_BlitSurface(staging, nullptr, s, &to);
}

bool SurfacePresenter::ReadWindow(Frame& out) {
  if (!surface_) return false;
  out.width = surface_->w;
  out.height = surface_->h;
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  return SDL_ConvertPixels(out.width, out.height, surface_->format->format, surface_->pixels, surface_->pitch,
                           SDL_PIXELFORMAT_RGB24, out.rgb.data(), out.width * 3) == 0;
}

void SurfacePresenter::Present() {
  if (!surface_) return;
  if (whole_) {
    SDL_UpdateWindowSurface(window_);
    whole_ = false;
    return;
  }
  const SDL_Rect rect{picture_.x, picture_.y, picture_.w, picture_.h};
  SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

}  // namespace

std::unique_ptr<Presenter> MakeSurfacePresenter(SDL_Window* window) {
  // SDL's own window framebuffer, not one it would make with a renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<SurfacePresenter>(window);
}

}  // namespace host::sdl
