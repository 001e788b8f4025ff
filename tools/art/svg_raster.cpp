/*
 * Turns an SVG file into a surface and offers two operations on the pixels of such a surface.
 * RasteriseSvg converts whatever the loader returns to RGBA32, and the pixel code relies on that
 * layout of four bytes per pixel. SurfacePtr owns the surfaces, so they are freed when an error is
 * thrown midway.
 */
#include "tools/art/svg_raster.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <cstdint>
#include <cstring>

namespace leapgrid::art {
namespace {

// The pitch is the length of a row in bytes and may include padding, so it cannot be replaced by w
// * 4.
uint32_t& PixelAt(SDL_Surface& surface, int x, int y) {
  return *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface.pixels) + y * surface.pitch + x * 4);
}

const uint32_t& PixelAt(const SDL_Surface& surface, int x, int y) {
  return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface.pixels) + y * surface.pitch + x * 4);
}

}  // namespace

SurfacePtr RasteriseSvg(const std::filesystem::path& file, int width, int height) {
  SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!stream) throw RasterError(fmt::format("{}: cannot be opened", file.string()));
  SurfacePtr loaded(IMG_LoadSizedSVG_RW(stream, width, height));
  // The loader leaves the stream open. Closing it before the null test releases it on failure too.
  SDL_RWclose(stream);
  if (!loaded) throw RasterError(fmt::format("{}: not a readable SVG ({})", file.string(), IMG_GetError()));
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) throw RasterError(fmt::format("{}: cannot be converted ({})", file.string(), SDL_GetError()));
  return rgba;
}

bool IsBlank(const SDL_Surface& surface) {
  // The mask finds the alpha bits wherever the byte order puts them.
  uint32_t alphaMask = surface.format->Amask;
  for (int y = 0; y < surface.h; ++y) {
    for (int x = 0; x < surface.w; ++x) {
      if ((PixelAt(surface, x, y) & alphaMask) != 0) return false;
    }
  }
  return true;
}

SurfacePtr RotateQuarterTurns(const SDL_Surface& surface, int turns) {
  // The remainder of a negative number is negative in C++, so -1 becomes (-1 + 4) % 4 = 3, and 5
  // becomes 1.
  turns = ((turns % 4) + 4) % 4;
  const bool swap = turns % 2 == 1;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, swap ? surface.h : surface.w, swap ? surface.w : surface.h, 32,
                                                surface.format->format));
  if (!out) throw RasterError(fmt::format("cannot make a surface ({})", SDL_GetError()));
  for (int y = 0; y < surface.h; ++y) {
    for (int x = 0; x < surface.w; ++x) {
      int tx = x;
      int ty = y;
      switch (turns) {
        // In a 3 x 2 picture the top right pixel (2, 0) goes to (0, 3 - 1 - 2) = (0, 0), the top
        // left of the 2 x 3 result.
        case 1: tx = y; ty = surface.w - 1 - x; break;  // anticlockwise on screen
        case 2: tx = surface.w - 1 - x; ty = surface.h - 1 - y; break;
        case 3: tx = surface.h - 1 - y; ty = x; break;
        default: break;
      }
      PixelAt(*out, tx, ty) = PixelAt(surface, x, y);
    }
  }
  return out;
}

}  // namespace leapgrid::art
