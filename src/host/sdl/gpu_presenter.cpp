// Frames as a texture that the graphics card scales: first by whole pixels,
// then smoothly to the picture area, so that dots stay sharp while the
// aspect comes out right at any size. Worth it only with a real graphics
// card; chosen with --gpu.
#include <algorithm>

#include "host/scale.h"
#include "host/sdl/presenter.h"

namespace host::sdl {
namespace {

class GpuPresenter final : public Presenter {
 public:
  explicit GpuPresenter(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~GpuPresenter() override {
    if (scaled_) SDL_DestroyTexture(scaled_);
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }

  void Draw(const FramePixels& frame, const FramePixels* previous, int moved_up) override;
  bool ReadWindow(Frame& out) override;
  void Present() override { SDL_RenderPresent(renderer_); }
  void Invalidate() override {}  // every Draw covers the whole window
  SDL_Renderer* Renderer() const override { return renderer_; }

 private:
  SDL_Texture* Resized(SDL_Texture* texture, int w, int h, int access, SDL_ScaleMode mode);

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;  // the adapter's frame, 1:1
  SDL_Texture* scaled_ = nullptr;   // the frame at a whole multiple
};

// `texture` if it has that size, else a new one in its place.
SDL_Texture* GpuPresenter::Resized(SDL_Texture* texture, int w, int h, int access, SDL_ScaleMode mode) {
  int tw = 0, th = 0;
  if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0 && tw == w && th == h)
    return texture;
  if (texture) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, w, h);
  if (texture) SDL_SetTextureScaleMode(texture, mode);
  return texture;
}

void GpuPresenter::Draw(const FramePixels& frame, const FramePixels* /*previous*/, int /*moved_up*/) {
  texture_ = Resized(texture_, frame.width, frame.height, SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest);
  if (!texture_) return;
  SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.width * 4);
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);  // pixels, HiDPI too
  // The whole window, even when a size change brought no event.
  SDL_RenderSetViewport(renderer_, nullptr);
  const Rect area = PictureArea(out_w, out_h);
  const SDL_Rect dst{area.x, area.y, area.w, area.h};
  const int sx = std::max(1, (dst.w + frame.width - 1) / frame.width);
  const int sy = std::max(1, (dst.h + frame.height - 1) / frame.height);

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (frame.width * sx == dst.w && frame.height * sy == dst.h) {
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    return;
  }
  scaled_ =
      Resized(scaled_, frame.width * sx, frame.height * sy, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear);
  if (!scaled_ || SDL_SetRenderTarget(renderer_, scaled_) != 0) {
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    return;
  }
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, scaled_, nullptr, &dst);
}

bool GpuPresenter::ReadWindow(Frame& out) {
  SDL_GetRendererOutputSize(renderer_, &out.width, &out.height);
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, out.rgb.data(), out.width * 3) == 0;
}

}  // namespace

std::unique_ptr<Presenter> MakeGpuPresenter(SDL_Window* window) {
  // No vsync: the 70 Hz machine clock never comes from the monitor.
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) return nullptr;
  return std::make_unique<GpuPresenter>(renderer);
}

}  // namespace host::sdl
