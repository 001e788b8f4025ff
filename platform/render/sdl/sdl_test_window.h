// Test helper: a hidden window on SDL's offscreen video driver with the
// software renderer, so frames are drawn and read back without a display,
// and small solid-colour SVG pictures written to a temporary folder.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/render/sdl/sdl_window.h"

namespace leapgrid::testing {

inline WindowSettings OffscreenWindow(int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  WindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.hidden = true;
  settings.softwareRenderer = true;
  settings.vsync = false;
  return settings;
}

// A square picture of one colour ("#rrggbb"), `side` user units wide.
inline void WriteSolidSvg(const std::filesystem::path& file, const std::string& colour, int side = 64) {
  std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << side << "\" height=\"" << side
                      << "\" viewBox=\"0 0 " << side << " " << side << "\"><rect width=\"" << side << "\" height=\""
                      << side << "\" fill=\"" << colour << "\"/></svg>";
}

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  bool Near(const Rgb& o, int tolerance = 3) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
  }
};

inline Rgb Parse(const std::string& colour) {
  const auto v = static_cast<uint32_t>(std::stoul(colour.substr(1), nullptr, 16));
  return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

// Pixels of an RGBA32 surface, y down from the top.
class Pixels {
 public:
  explicit Pixels(SDL_Surface* surface) : surface_(surface, SDL_FreeSurface) {}
  bool valid() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  Rgb At(int x, int y) const {
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
    const uint8_t* p = row + static_cast<ptrdiff_t>(x) * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
};

}  // namespace leapgrid::testing
