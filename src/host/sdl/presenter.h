// How the adapter's frames reach the window: scaled by our own code straight
// into the window's pixels (the default, cheap without a graphics card), or
// as a texture that the graphics card scales (--gpu).
#pragma once

#include <SDL2/SDL.h>

#include <memory>

#include "host/capture.h"

namespace host::sdl {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Draws `frame` into the picture area (see PictureArea), black around it.
  // `previous`: the frame drawn before, if unchanged since; its rows are
  // likely this frame's moved up by `moved_up` (a scroll).
  virtual void Draw(const FramePixels& frame, const FramePixels* previous, int moved_up) = 0;
  // The window as drawn, before Present.
  virtual bool ReadWindow(Frame& out) = 0;
  virtual void Present() = 0;
  // The window was exposed or resized: the next Draw covers all of it.
  virtual void Invalidate() = 0;
  // The renderer the mouse measures the output by; none for the window surface.
  virtual SDL_Renderer* Renderer() const { return nullptr; }
};

// Null, with SDL's error set, when the window has no surface or renderer.
std::unique_ptr<Presenter> MakeSurfacePresenter(SDL_Window* window);
std::unique_ptr<Presenter> MakeGpuPresenter(SDL_Window* window);

}  // namespace host::sdl
