/*
 * Stores a grid's cells in one flat array, with bounds-checked access and a JSON form. In JSON the
 * grid is a list of columns, so the outer index is x and the inner one is y. Reading checks the
 * shape completely before it replaces the caller's grid.
 */
#include "level/tile_grid.h"

#include <fmt/format.h>

#include "level/json_fields.h"

namespace leapgrid {

TileGrid::TileGrid(int32_t width, int32_t height, int32_t fill) : width_(width), height_(height) {
  // This must precede the casts below, where a negative size would turn into a huge unsigned one.
  if (width < 0 || height < 0) throw std::invalid_argument(fmt::format("grid size {}x{} is negative", width, height));
  // Both sides are widened before multiplying; 100000 x 100000 would overflow 32 bits.
  cells_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

int32_t TileGrid::At(int32_t x, int32_t y) const {
  if (!Contains(x, y)) {
    throw std::out_of_range(fmt::format("cell [{}, {}] is outside the {}x{} grid", x, y, width_, height_));
  }
  return cells_[Index(x, y)];
}

void TileGrid::Set(int32_t x, int32_t y, int32_t code) {
  if (!Contains(x, y)) {
    throw std::out_of_range(fmt::format("cell [{}, {}] is outside the {}x{} grid", x, y, width_, height_));
  }
  cells_[Index(x, y)] = code;
}

}  // namespace leapgrid

namespace leapgrid {
namespace {

// A grid of width 0 is written as an empty list, so its height is lost and reads back as 0.
template <class BasicJson>
void Write(BasicJson& j, const TileGrid& grid) {
  j = BasicJson::array();
  for (int32_t x = 0; x < grid.Width(); ++x) {
    BasicJson column = BasicJson::array();
    for (int32_t y = 0; y < grid.Height(); ++y) column.push_back(grid(x, y));
    j.push_back(std::move(column));
  }
}

template <class BasicJson>
void Read(const BasicJson& j, TileGrid& out) {
  // Checked first so that the message speaks of a grid and names the JSON type found.
  if (!j.is_array()) throw JsonFieldError(fmt::format("a grid must be a list of columns, not {}", j.type_name()));
  std::vector<std::vector<int32_t>> columns;
  json_fields::ReadValue(j, columns);
  const auto width = static_cast<int32_t>(columns.size());
  // With no columns there is no columns[0] to take the height from.
  const auto height = width == 0 ? 0 : static_cast<int32_t>(columns[0].size());
  // Every column is checked before the grid is made, so a long first column
  // over many short ones cannot ask for their product in cells.
  for (int32_t x = 0; x < width; ++x) {
    if (static_cast<int32_t>(columns[x].size()) != height) {
      throw JsonFieldError(
          fmt::format("grid column {} has {} cells, column 0 has {}", x, columns[x].size(), height));
    }
  }
  TileGrid grid(width, height);
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) grid(x, y) = columns[x][y];
  }
  // Assigned last, so a throw above leaves the caller's grid as it was.
  out = std::move(grid);
}

}  // namespace

void to_json(nlohmann::json& j, const TileGrid& v) { Write(j, v); }
void to_json(nlohmann::ordered_json& j, const TileGrid& v) { Write(j, v); }
void from_json(const nlohmann::json& j, TileGrid& v) { Read(j, v); }
void from_json(const nlohmann::ordered_json& j, TileGrid& v) { Read(j, v); }

}  // namespace leapgrid
