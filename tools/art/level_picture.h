// A still picture of a level drawn with the game's sprites, to judge the art
// where it is used: 16 cells across at about a phone's size. Ground cells take
// the shape of their ground neighbours, every other cell its idle picture
// turned by the cell; the character stands at the birth point and the exit is
// the door (locked while the level holds keys), over the night background.
#pragma once

#include "level/tile_grid.h"
#include "platform/render/sprite_manifest.h"
#include "tools/art/svg_raster.h"

namespace leapgrid::art {

// Throws RasterError or SpriteManifestError naming what cannot be drawn.
SurfacePtr DrawLevel(const SpriteManifest& manifest, const TileGrid& grid, int cellPixels);

}  // namespace leapgrid::art
