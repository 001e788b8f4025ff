// Level pictures: the small image of a level's grid that every level item of
// the browser shows.
//
// A picture is drawn from the grid's cell codes (one flat colour per kind,
// hazards as triangles pointing the way the cell is turned) into a
// PixelImage and added to the engine's Resources under a name made from the
// grid's content, so the same level in several lists, or on every page
// visit, is drawn only once.
#pragma once

#include <cstdint>
#include <string>

#include "level/tile_grid.h"
#include "platform/render/pixel_image.h"

namespace leapgrid {

class Resources;

// Pixels per cell of a level picture: 16 cells make 128 pixels.
inline constexpr int32_t kLevelPictureCellPixels = 8;
// Names of level pictures in Resources start with this.
inline constexpr const char* kLevelPicturePrefix = "Picture/Level_";

// The picture of `grid`, cellPixels per cell, the grid's top row first.
// Unknown kinds are drawn as the empty background.
PixelImage DrawLevelPicture(const TileGrid& grid, int32_t cellPixels = kLevelPictureCellPixels);

// The sprite name of the picture of `grid`, drawing it into `resources`
// the first time it is asked for. Empty for an empty grid.
std::string LevelPictureSprite(Resources& resources, const TileGrid& grid);

}  // namespace leapgrid
