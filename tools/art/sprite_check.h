// What makes a sprite of the manifest usable, checked the way the game draws
// it: the file is an <svg> with a whole width and height, rasterises with
// SDL2_image at that size and draws something; a world sprite declares and
// fills its cells (SDL2_image keeps a picture's aspect, so a view box that
// does not match the size in cells would leave a gap); a 9-slice border
// leaves a middle to stretch. UI images are the files under ui/.
#pragma once

#include <string>
#include <vector>

#include "platform/render/sprite_manifest.h"

namespace leapgrid::art {

bool IsUiSprite(const SpriteEntry& entry);

// One line per fault, naming the sprite and its file; empty when all is well.
std::vector<std::string> SpriteFaults(const SpriteManifest& manifest);

}  // namespace leapgrid::art
