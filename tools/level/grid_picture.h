// A text picture of a grid: one glyph per cell for its kind and turn, the top
// row first, with row numbers on the left and column digits (hexadecimal)
// underneath.
#pragma once

#include <string>

#include "level/tile_grid.h"

namespace leapgrid::level_tool {

// The glyph of one cell code ("." for an empty cell, "?" for a code that is no
// known kind and turn). May be a multi-byte UTF-8 character.
std::string CellGlyph(int32_t code);

std::string DrawGrid(const TileGrid& grid);

// One line naming every glyph.
std::string Legend();

}  // namespace leapgrid::level_tool
