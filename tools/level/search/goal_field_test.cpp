/*
 * Checks GoalField on a level with a wall between start and exit. The tests compare distances from
 * chosen points, most of them cell centres, where the offset within the cell adds nothing.
 */
#include "tools/level/search/goal_field.h"

#include <gtest/gtest.h>

namespace leapgrid::level_search {
namespace {

// Ground along the bottom, the exit at (14, 1), a wall three cells high at x 7.
TileGrid WalledLevel() {
  TileGrid grid(kMapWidth, kMapHeight);
  for (int32_t x = 0; x < kMapWidth; ++x) grid(x, 0) = 10;
  for (int32_t y = 1; y <= 3; ++y) grid(7, y) = 10;
  grid(1, 1) = 20;
  grid(14, 1) = 30;
  return grid;
}

TEST(GoalField, CountsTheWayRoundWallsAndClimbingAsProgress) {
  const GoalField field(WalledLevel());
  const Vector2 beforeWall(6.5f, 1.5f);
  const Vector2 besideTop(6.5f, 3.5f);
  EXPECT_GT(field.Distance(beforeWall, 0), 7.0f) << "not the straight line through the wall";
  // The way over the wall passes through the cell at (6, 4), so starting two cells higher saves
  // two cells.
  EXPECT_LT(field.Distance(besideTop, 0), field.Distance(beforeWall, 0)) << "higher beside the wall is nearer";
  EXPECT_LT(field.Distance(Vector2(14.5f, 1.5f), 0), 0.1f);
  // The first point lies in the exit's cell and gives 0, the second in the cell before it and
  // gives 0.7.
  EXPECT_LT(field.Distance(Vector2(14.2f, 1.5f), 0), field.Distance(Vector2(13.8f, 1.5f), 0))
      << "nearer within one cell is nearer";
  EXPECT_GT(field.Distance(Vector2(-3.0f, 1.5f), 0), 100.0f) << "outside the level";
}

TEST(GoalField, KeysComeFirstWhileAnyIsLeft) {
  TileGrid grid = WalledLevel();
  // A key, left of the wall and above the ground.
  grid(3, 4) = 100;
  const GoalField field(grid);
  const Vector2 atKey(3.5f, 4.5f);
  const Vector2 atExit(14.5f, 1.5f);
  EXPECT_LT(field.Distance(atKey, 1), field.Distance(atExit, 1)) << "the door is shut while a key is left";
  EXPECT_LT(field.Distance(atExit, 0), field.Distance(atKey, 0));
  // Two keys left give 1000 even at a key; one key left gives about 512 from the exit.
  EXPECT_GT(field.Distance(atKey, 2), field.Distance(atExit, 1)) << "every key taken counts more than any way";
}

}  // namespace
}  // namespace leapgrid::level_search
