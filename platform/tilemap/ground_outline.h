// Merging solid grid cells into outline loops.
//
// Neighbouring solid cells share no edge in the result: only the border
// between solid and empty remains, with straight runs as single edges. Loops
// keep the solid side on their left, so outer borders run counter-clockwise
// and the borders of enclosed holes clockwise. Where two cells touch only at a
// corner their loops stay apart.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "platform/base/vector.h"

namespace leapgrid {

struct GridCell {
  int x = 0;
  int y = 0;
  bool operator==(const GridCell&) const = default;
  // Rows from the bottom, left to right within a row: the grid order.
  bool operator<(const GridCell& o) const { return y != o.y ? y < o.y : x < o.x; }
};

// Loops in cell units scaled by `cellSize`: cell [x, y] spans
// (x, y) * cellSize to (x + 1, y + 1) * cellSize. Duplicate cells are fine;
// the result depends only on the set of cells.
std::vector<std::vector<Vector2>> GroundOutlines(std::span<const GridCell> solidCells, Vector2 cellSize = {1, 1});

}  // namespace leapgrid
