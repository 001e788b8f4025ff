/*
 * Builds a level's picture in layers: the background is tiled first, then one sprite is blended
 * over it for each cell that is not empty. A cell's code holds two values: code / 10 is the kind,
 * which picks the sprite's name, and code % 10 is the turn. The grid is scanned for keys before
 * any cell is drawn, because a door's picture depends on the whole level. Sprites are rasterised
 * once per name and kept in a cache for the length of the call.
 */
#include "tools/art/level_picture.h"

#include <map>
#include <string>

#include "level/tile_type.h"

namespace leapgrid::art {
namespace {

constexpr int kEmpty = -1;

// Code 23 gives kind 2. A negative code is tested before the division, since -5 / 10 would round
// to 0 and pass for a kind. Places outside the grid count as empty, so SpriteOf can ask for
// neighbours at the edge.
int KindAt(const TileGrid& grid, int x, int y) {
  if (x < 0 || y < 0 || x >= grid.Width() || y >= grid.Height()) return kEmpty;
  const int32_t code = grid(x, y);
  return code < 0 ? kEmpty : code / 10;
}

// The picture a cell shows while the level waits for its start.
std::string SpriteOf(const TileGrid& grid, int x, int y, bool hasKeys) {
  const int kind = KindAt(grid, x, y);
  switch (static_cast<TileType>(kind)) {
    case TileType::Ground: {
      // One bit per neighbour of the same kind: 1 above, 2 right, 4 below, 8 left. Ground above
      // and to the right gives 1 | 2, so "Ground_3"; a lone cell gives "Ground_0".
      const int shape = (KindAt(grid, x, y + 1) == kind ? 1 : 0) | (KindAt(grid, x + 1, y) == kind ? 2 : 0) |
                        (KindAt(grid, x, y - 1) == kind ? 4 : 0) | (KindAt(grid, x - 1, y) == kind ? 8 : 0);
      return "Ground_" + std::to_string(shape);
    }
    case TileType::BirthPoint: return "Role_0_OnGround";
    case TileType::WinPoint: return hasKeys ? "Door_Locked" : "Door_Unlocked";
    default: return std::string(TileTypeName(static_cast<TileType>(kind)));
  }
}

// Blending keeps what is already drawn visible through the sprite's transparent pixels. SDL clips
// the copy, so a part beyond the target's edge is dropped.
void Blit(SDL_Surface& from, SDL_Surface& to, int x, int y) {
  SDL_Rect at{x, y, from.w, from.h};
  SDL_SetSurfaceBlendMode(&from, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(&from, nullptr, &to, &at);
}

// Moves whole pixels as 32-bit values, so the surface must have four bytes per pixel, as those
// from RasteriseSvg do. Rows are stepped by pitch, which may be larger than the width in bytes.
SurfacePtr MirrorX(const SDL_Surface& surface) {
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, surface.w, surface.h, 32, surface.format->format));
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface.pixels) + y * surface.pitch);
    auto* target = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < surface.w; ++x) target[surface.w - 1 - x] = row[x];
  }
  return out;
}

}  // namespace

SurfacePtr DrawLevel(const SpriteManifest& manifest, const TileGrid& grid, int cellPixels) {
  const int width = grid.Width() * cellPixels;
  const int height = grid.Height() * cellPixels;
  SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!picture) throw RasterError(std::string("cannot make the picture: ") + SDL_GetError());

  const SpriteEntry& background = manifest.Get("Background");
  const int tileW = static_cast<int>(background.size[0]) * cellPixels;
  const int tileH = static_cast<int>(background.size[1]) * cellPixels;
  SurfacePtr sky = RasteriseSvg(manifest.FileOf("Background"), tileW, tileH);
  for (int y = 0; y < height; y += tileH) {
    for (int x = 0; x < width; x += tileW) Blit(*sky, *picture, x, y);
  }

  bool hasKeys = false;
  for (int y = 0; y < grid.Height(); ++y) {
    for (int x = 0; x < grid.Width(); ++x) hasKeys = hasKeys || KindAt(grid, x, y) == static_cast<int>(TileType::Key);
  }
  std::map<std::string, SurfacePtr> cache;
  for (int y = 0; y < grid.Height(); ++y) {
    for (int x = 0; x < grid.Width(); ++x) {
      if (KindAt(grid, x, y) == kEmpty) continue;
      const std::string name = SpriteOf(grid, x, y, hasKeys);
      // A new name gets a null pointer here, which marks it as not yet rasterised.
      auto& sprite = cache[name];
      if (!sprite) sprite = RasteriseSvg(manifest.FileOf(name), cellPixels, cellPixels);
      const int turns = grid(x, y) % 10;
      // A turned birth point only makes the character face left.
      SurfacePtr shown = KindAt(grid, x, y) == static_cast<int>(TileType::BirthPoint)
                             ? (turns != 0 ? MirrorX(*sprite) : RotateQuarterTurns(*sprite, 0))
                             : RotateQuarterTurns(*sprite, turns);
      // Row 0 of the grid is the bottom one: with 10 rows of 34 pixels it is drawn at y = 306, and
      // row 9 at y = 0.
      Blit(*shown, *picture, x * cellPixels, (grid.Height() - 1 - y) * cellPixels);
    }
  }
  return picture;
}

}  // namespace leapgrid::art
