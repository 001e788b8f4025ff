// How far a point of a level is from the search's goal, along the ways the
// character can go: a distance field over the grid's open cells (every cell
// that holds no solid block), filled from the exit, and a second one filled
// from the keys for as long as keys are left, since the door stays shut until
// then. A wall between the character and the exit so counts as the way round
// it, and climbing towards the top of the wall as progress.
#pragma once

#include <cstdint>
#include <vector>

#include "level/tile_grid.h"
#include "platform/base/vector.h"

namespace leapgrid::level_search {

class GoalField {
 public:
  explicit GoalField(const TileGrid& grid);

  // Cells along open cells to the exit, or with keys left to the nearest key
  // plus a large step per key left; points outside the grid or in closed
  // regions are farther than any reachable point.
  float Distance(Vector2 at, int32_t keysLeft) const;

 private:
  std::vector<float> Fill(const std::vector<int32_t>& goals) const;
  float At(const std::vector<float>& field, Vector2 at) const;

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<bool> open_;
  std::vector<float> toExit_;
  std::vector<float> toKeys_;
};

}  // namespace leapgrid::level_search
