// The grid text: the uncompressed form of a level's grid.
//
// One line per row, y = 0 first; within a line one entry per column, x = 0
// first; every entry is the decimal cell code followed by a comma; lines are
// joined by single line feeds with none after the last:
//
//   10,10,...,10,\n-1,20,-1,...,\n...
//
// The reader is forgiving where it costs nothing: empty lines and empty entries
// are skipped (so a trailing line feed, blank lines or a missing last comma read
// the same), entries may carry surrounding white space, and entries past the
// first line's width are ignored.
#pragma once

#include <string>
#include <string_view>

#include "level/tile_grid.h"

namespace leapgrid {

std::string WriteGridText(const TileGrid& grid);

// The width is the entry count of the first line, the height the line count.
// Throws LevelFormatError when an entry is not a 32-bit decimal integer or a
// line has fewer entries than the first. The empty text gives a 0 by 0 grid.
TileGrid ReadGridText(std::string_view text);

}  // namespace leapgrid
