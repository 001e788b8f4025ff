// An SDL software renderer drawing into a picture in memory, with no window
// and no display: for benchmarks and tools that render frames.
#pragma once

#include <stdexcept>

struct SDL_Renderer;
struct SDL_Surface;

namespace leapgrid {

class SurfaceRenderer {
 public:
  // Throws std::runtime_error when SDL cannot make it.
  SurfaceRenderer(int width, int height);
  ~SurfaceRenderer();
  SurfaceRenderer(const SurfaceRenderer&) = delete;
  SurfaceRenderer& operator=(const SurfaceRenderer&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace leapgrid
