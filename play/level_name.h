// The level name text shown while a level is played: a source label with the
// level's position and, for server and own levels, its id, author, title and
// times. Labels are translated; each line is "label:value".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "level/tile_type.h"

namespace leapgrid {

class MapData;

// `index` is the level's position in its source list (shown 1-based).
std::string BuildLevelNameText(LevelType levelType, int32_t index, const MapData& mapData);

// A level id read the strict way: optional sign and surrounding blanks
// allowed, nothing else; empty for a missing or non-numeric id.
std::optional<int32_t> ParseLevelId(const std::optional<std::string>& levelId);
// The lenient form used where a missing id counts as 0.
inline int32_t LevelIdOrZero(const std::optional<std::string>& levelId) { return ParseLevelId(levelId).value_or(0); }

}  // namespace leapgrid
