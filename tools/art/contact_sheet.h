// A contact sheet: every sprite of the manifest on one picture, to judge the
// art together. World pictures (tiles/, effects/, roles/, guide/) are drawn at
// the game's scale; tiles in their four turns, since cells turn them. UI
// pictures are fitted into a cell.
#pragma once

#include <string>
#include <vector>

#include "platform/render/sprite_manifest.h"
#include "tools/art/svg_raster.h"

namespace leapgrid::art {

struct ContactSheet {
  SurfacePtr picture;
  std::vector<std::string> order;  // the sprite names, left to right, top to bottom
};

// Throws RasterError naming the first file that cannot be drawn.
// Only files under `folder` (relative to the art folder) when it is not empty.
ContactSheet MakeContactSheet(const SpriteManifest& manifest, int cellPixels, const std::string& folder = {});

}  // namespace leapgrid::art
