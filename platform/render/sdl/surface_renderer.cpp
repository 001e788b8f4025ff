/*
 * Pairs a 32-bit RGBA surface with a software renderer that draws into it.
 */
#include "platform/render/sdl/surface_renderer.h"

#include <SDL.h>

#include <string>

namespace leapgrid {

SurfaceRenderer::SurfaceRenderer(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    // Copied before the surface is freed, because later SDL calls may replace the message.
    const std::string why = SDL_GetError();
    if (surface_) SDL_FreeSurface(surface_);
    throw std::runtime_error("no software renderer: " + why);
  }
}

SurfaceRenderer::~SurfaceRenderer() {
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

}  // namespace leapgrid
