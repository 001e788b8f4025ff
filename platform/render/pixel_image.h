// PixelImage: a picture made by the game in memory rather than read from an
// art file (a level's thumbnail, for example).
//
// The game adds one to the engine's Resources under a name and shows it by
// that name like any sprite (Image::SetSprite). The renderer resolves a sprite
// name by asking Resources for a PixelImage first and the sprite table after,
// and uploads the pixels again whenever `revision` changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace leapgrid {

struct PixelImage {
  int32_t width = 0;
  int32_t height = 0;
  // Row by row from the top row, 4 bytes per pixel: red, green, blue, alpha
  // (straight, not premultiplied).
  std::vector<uint8_t> rgba;
  // Bumped by whoever changes the pixels of a picture already shown.
  uint32_t revision = 0;

  PixelImage() = default;
  PixelImage(int32_t w, int32_t h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

  // The 4 bytes of pixel (x, y), y counted from the top.
  uint8_t* At(int32_t x, int32_t y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const uint8_t* At(int32_t x, int32_t y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

}  // namespace leapgrid
