// SVG pictures rasterised exactly as the game does it: SDL2_image's
// IMG_LoadSizedSVG_RW, which the desktop renderer uses too.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace leapgrid::art {

class RasterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The file at `width` x `height` pixels, as 32-bit RGBA. Throws RasterError
// naming the file when it cannot be read or parsed.
SurfacePtr RasteriseSvg(const std::filesystem::path& file, int width, int height);

// True when no pixel is visible (alpha 0 everywhere): a picture that draws
// nothing is as broken as a missing one.
bool IsBlank(const SDL_Surface& surface);

// A copy turned by quarter turns anticlockwise, as the game turns a cell.
SurfacePtr RotateQuarterTurns(const SDL_Surface& surface, int turns);

}  // namespace leapgrid::art
