// The grid of cell codes of a level, indexed [x, y] with y growing upwards.
//
// Levels made by the game are kMapWidth by kMapHeight; a grid read from text
// takes whatever size the text has, and a new level record starts at 0 by 0.
#pragma once

#include <cassert>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/map_tile_data.h"

namespace leapgrid {

inline constexpr int32_t kMapWidth = 16;
inline constexpr int32_t kMapHeight = 16;

class TileGrid {
 public:
  TileGrid() = default;
  // Every cell starts as `fill`; throws std::invalid_argument for a negative size.
  TileGrid(int32_t width, int32_t height, int32_t fill = kEmptyCell);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Empty() const { return cells_.empty(); }
  bool Contains(int32_t x, int32_t y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }

  int32_t operator()(int32_t x, int32_t y) const {
    assert(Contains(x, y) && "cell outside the grid");
    return cells_[Index(x, y)];
  }
  int32_t& operator()(int32_t x, int32_t y) {
    assert(Contains(x, y) && "cell outside the grid");
    return cells_[Index(x, y)];
  }
  // Checked access; throws std::out_of_range naming the cell.
  int32_t At(int32_t x, int32_t y) const;
  void Set(int32_t x, int32_t y, int32_t code);

  bool operator==(const TileGrid&) const = default;

 private:
  size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * width_ + x; }

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<int32_t> cells_;  // row by row, y = 0 first
};

// JSON as a list of columns, grid[x][y]: [[column 0 from y = 0 up], ...]. All
// columns must have the same length.
void to_json(nlohmann::json& j, const TileGrid& value);
void to_json(nlohmann::ordered_json& j, const TileGrid& value);
void from_json(const nlohmann::json& j, TileGrid& value);
void from_json(const nlohmann::ordered_json& j, TileGrid& value);

}  // namespace leapgrid
