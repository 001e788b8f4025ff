/*
 * Measures how far a point of a level is from the next goal, along cells without solid blocks. The
 * constructor marks the open cells and fills two distance fields, one from the exits and one from
 * the keys. Distance then picks a field by the keys left, and At reads it and refines the value
 * within the cell. The fields do not change after construction, so one object serves many queries
 * on the same grid.
 */
#include "tools/level/search/goal_field.h"

#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

#include "level/tile_type.h"

namespace leapgrid::level_search {
namespace {

// The starting value of each cell in Fill. It stays where no goal can be reached, and everywhere
// when the grid has no goal of that kind.
constexpr float kUnreachable = 1000.0f;
// Worth more than any way across the grid: one key taken beats any approach.
constexpr float kPerKeyLeft = 500.0f;

// Dividing by 10 drops the quarter turns, so 12 is ground just like 10. Negative codes are turned
// away first, since -1 / 10 is 0 in C++ and would pass for a kind. Spikes are not solid here, so
// ways through them count.
bool IsSolid(int32_t code) {
  if (code == kEmptyCell || code < 0) return false;
  switch (static_cast<TileType>(code / 10)) {
    case TileType::Ground:
    case TileType::OneTimeGround:
    case TileType::StopGround:
    case TileType::Cannon:
    case TileType::Cannon_Slow:
      return true;
    default:
      return false;
  }
}

}  // namespace

GoalField::GoalField(const TileGrid& grid) : width_(grid.Width()), height_(grid.Height()) {
  open_.resize(static_cast<size_t>(width_ * height_));
  std::vector<int32_t> exits;
  std::vector<int32_t> keys;
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      const int32_t i = y * width_ + x;
      const int32_t code = grid(x, y);
      // Set before the empty cells are skipped, because they are open too.
      open_[static_cast<size_t>(i)] = !IsSolid(code);
      if (code == kEmptyCell) continue;
      if (code / 10 == static_cast<int32_t>(TileType::WinPoint)) exits.push_back(i);
      if (code / 10 == static_cast<int32_t>(TileType::Key)) keys.push_back(i);
    }
  }
  // Fill reads open_, so the loop above must have finished first.
  toExit_ = Fill(exits);
  toKeys_ = Fill(keys);
}

// Dijkstra over open cells, eight ways (a diagonal only past two open sides).
std::vector<float> GoalField::Fill(const std::vector<int32_t>& goals) const {
  std::vector<float> field(open_.size(), kUnreachable);
  using Entry = std::pair<float, int32_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  for (int32_t goal : goals) {
    // All goals start at 0 together, so one run gives each cell the distance to its nearest goal.
    field[static_cast<size_t>(goal)] = 0.0f;
    open.push({0.0f, goal});
  }
  auto isOpen = [&](int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && open_[static_cast<size_t>(y * width_ + x)];
  };
  while (!open.empty()) {
    const auto [distance, i] = open.top();
    open.pop();
    // The queue cannot lower an entry, so a cell may be in it twice; the older, longer one is
    // dropped here.
    if (distance > field[static_cast<size_t>(i)]) continue;
    const int32_t x = i % width_;
    const int32_t y = i / width_;
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dy == 0) || !isOpen(x + dx, y + dy)) continue;
        // Keeps a diagonal step from cutting the corner of a block.
        if (dx != 0 && dy != 0 && (!isOpen(x + dx, y) || !isOpen(x, y + dy))) continue;
        const float next = distance + (dx != 0 && dy != 0 ? 1.41421356f : 1.0f);
        const int32_t j = (y + dy) * width_ + (x + dx);
        if (next < field[static_cast<size_t>(j)]) {
          field[static_cast<size_t>(j)] = next;
          open.push({next, j});
        }
      }
    }
  }
  return field;
}

float GoalField::At(const std::vector<float>& field, Vector2 at) const {
  // A plain cast would round -0.3 to 0 and put a point left of the grid into column 0.
  const auto x = static_cast<int32_t>(std::floor(at.x));
  const auto y = static_cast<int32_t>(std::floor(at.y));
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kUnreachable * 2.0f;
  // Within a cell, the way on to its nearest neighbour counts: runs that
  // end in the same cell are told apart.
  const float here = field[static_cast<size_t>(y * width_ + x)];
  Vector2 towards(0.0f, 0.0f);
  float best = here;
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const int32_t nx = x + dx;
      const int32_t ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
      const float there = field[static_cast<size_t>(ny * width_ + nx)];
      if (there < best) {
        best = there;
        // Stays zero when no neighbour is nearer, as in a goal's own cell.
        towards = Vector2(static_cast<float>(dx), static_cast<float>(dy)).normalized();
      }
    }
  }
  const Vector2 offset = at - Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
  // With 5 here, 4 in the cell to the right and a point 0.3 right of the centre, the result is
  // 4.7.
  return here - (offset.x * towards.x + offset.y * towards.y);
}

float GoalField::Distance(Vector2 at, int32_t keysLeft) const {
  // Two keys left and 3 cells to go give 1003; one key left and 40 cells to go give 540.
  if (keysLeft > 0) return kPerKeyLeft * static_cast<float>(keysLeft) + At(toKeys_, at);
  return At(toExit_, at);
}

}  // namespace leapgrid::level_search
