#include "browse/level_picture.h"

#include <fmt/format.h>

#include <array>
#include <memory>

#include "level/map_tile_data.h"
#include "platform/core/resources.h"

namespace leapgrid {

namespace {

struct Rgb {
  uint8_t r, g, b;
};

enum class Shape { Block, Inset, Triangle, Dot };

struct Look {
  Rgb colour;
  Shape shape;
};

constexpr Rgb kBackground{28, 32, 44};

// One look per kind, by kind number.
constexpr std::array<Look, kMaxTileTypeValue + 1> kLooks{{
    {kBackground, Shape::Block},        // None
    {{126, 132, 150}, Shape::Block},    // Ground
    {{90, 220, 110}, Shape::Inset},     // BirthPoint
    {{250, 210, 70}, Shape::Inset},     // WinPoint
    {{235, 70, 70}, Shape::Triangle},   // Spike
    {{235, 120, 70}, Shape::Triangle},  // MoveSpike
    {{180, 140, 100}, Shape::Block},    // OneTimeGround
    {{80, 140, 230}, Shape::Block},     // StopGround
    {{70, 74, 90}, Shape::Inset},       // Cannon
    {{250, 200, 60}, Shape::Dot},       // Coin
    {{250, 190, 40}, Shape::Dot},       // Key
    {{180, 90, 230}, Shape::Inset},     // Portal
    {{90, 94, 110}, Shape::Inset},      // Cannon_Slow
    {{225, 225, 240}, Shape::Dot},      // Ghost
    {{200, 200, 255}, Shape::Dot},      // Ghost_Fast
    {{235, 70, 120}, Shape::Dot},       // Saw
    {{235, 90, 90}, Shape::Triangle},   // MiniSpike
    {{80, 220, 230}, Shape::Inset},     // FlipGravity
}};

// Whether pixel (u, v) of a cell (u right, v up, 0..n-1) is inside the shape,
// a triangle pointing up before the cell's quarter turns.
bool Inside(Shape shape, int32_t u, int32_t v, int32_t n, int32_t turns) {
  const int32_t edge = n / 8;
  switch (shape) {
    case Shape::Block:
      return true;
    case Shape::Inset:
      return u >= edge && v >= edge && u < n - edge && v < n - edge;
    case Shape::Dot: {
      const int32_t du = 2 * u + 1 - n;
      const int32_t dv = 2 * v + 1 - n;
      return du * du + dv * dv <= (n - 2 * edge) * (n - 2 * edge);
    }
    case Shape::Triangle: {
      // Turn the pixel back by the cell's quarter turns (counter-clockwise).
      for (int32_t i = 0; i < (turns & 3); ++i) {
        const int32_t nu = v;
        v = n - 1 - u;
        u = nu;
      }
      const int32_t half = (n - 1 - v) / 2;  // the triangle narrows towards the top
      return 2 * u + 1 >= n - 2 * half - 1 && 2 * u + 1 <= n + 2 * half + 1;
    }
  }
  return false;
}

uint64_t GridHash(const TileGrid& grid) {
  // FNV-1a over the size and every cell.
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](int32_t value) {
    for (int i = 0; i < 4; ++i) {
      hash ^= static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
      hash *= 1099511628211ull;
    }
  };
  mix(grid.Width());
  mix(grid.Height());
  for (int32_t y = 0; y < grid.Height(); ++y) {
    for (int32_t x = 0; x < grid.Width(); ++x) mix(grid(x, y));
  }
  return hash;
}

}  // namespace

PixelImage DrawLevelPicture(const TileGrid& grid, int32_t cellPixels) {
  const int32_t n = cellPixels;
  PixelImage picture(grid.Width() * n, grid.Height() * n);
  for (int32_t y = 0; y < grid.Height(); ++y) {
    for (int32_t x = 0; x < grid.Width(); ++x) {
      const int32_t code = grid(x, y);
      MapTileData tile;
      if (code != kEmptyCell) tile.FromSimpleData(code);
      const auto kind = static_cast<int32_t>(tile.tileType);
      const bool known = code != kEmptyCell && IsKnownTileType(kind);
      const Look look = known ? kLooks[static_cast<size_t>(kind)] : kLooks[0];
      for (int32_t v = 0; v < n; ++v) {
        for (int32_t u = 0; u < n; ++u) {
          const Rgb c = Inside(look.shape, u, v, n, tile.angle90) ? look.colour : kBackground;
          // The grid counts y upwards; the picture's rows go down from the top.
          uint8_t* p = picture.At(x * n + u, (grid.Height() - 1 - y) * n + (n - 1 - v));
          p[0] = c.r;
          p[1] = c.g;
          p[2] = c.b;
          p[3] = 255;
        }
      }
    }
  }
  return picture;
}

std::string LevelPictureSprite(Resources& resources, const TileGrid& grid) {
  if (grid.Empty()) return {};
  std::string name = fmt::format("{}{:016x}", kLevelPicturePrefix, GridHash(grid));
  if (!resources.Contains(name)) resources.Add(name, std::make_shared<PixelImage>(DrawLevelPicture(grid)));
  return name;
}

}  // namespace leapgrid
