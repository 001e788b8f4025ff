// The level name text shown while a level is played: a source label with the
// level's position and, for server and own levels, its id, author, title and
// times. Labels are translated; each line is "label:value".
#pragma once

#include <cstdint>
#include <string>

#include "level/tile_type.h"

namespace leapgrid {

class MapData;

// `index` is the level's position in its source list (shown 1-based).
std::string BuildLevelNameText(LevelType levelType, int32_t index, const MapData& mapData);

}  // namespace leapgrid
