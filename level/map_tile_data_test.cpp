/*
 * Pins the numbering of tile kinds, the table linking quarter turns to tilemap flags, and the
 * arithmetic of cell codes. These values are stored in level data, so a failure here can mean that
 * existing levels would read differently.
 */
#include "level/map_tile_data.h"

#include <gtest/gtest.h>

namespace leapgrid {
namespace {

TEST(TileTypeTest, HighestKindComesFromTheList) {
  EXPECT_EQ(kMaxTileType, TileType::FlipGravity);
  EXPECT_EQ(TileType::kLast, TileType::FlipGravity);
  // Eighteen kinds numbered from 0 end at 17, which makes 18 the first unknown value.
  EXPECT_EQ(kTileTypes.size(), 18u);
  EXPECT_EQ(kMaxTileTypeValue, 17);
  EXPECT_EQ(TileTypeName(TileType::Cannon_Slow), "Cannon_Slow");
  EXPECT_EQ(TileTypeFromName("MiniSpike"), TileType::MiniSpike);
  EXPECT_EQ(TileTypeFromName("Lava"), std::nullopt);
  EXPECT_EQ(TileTypeName(static_cast<TileType>(18)), "");
  EXPECT_FALSE(IsKnownTileType(18));
  EXPECT_FALSE(IsKnownTileType(-1));
}

TEST(MapTileDataTest, OrientationTableAndItsInverse) {
  struct Row {
    int angle;
    bool h, v, r;
  };
  // The expected table is spelled out again here, so a change to the table in the code must be
  // repeated on purpose.
  const Row table[] = {{0, false, false, false}, {1, false, false, true}, {2, true, true, false}, {3, true, true, true}};
  for (const Row& row : table) {
    SCOPED_TRACE(row.angle);
    MapTileData cell(TileType::Spike, row.angle);
    EXPECT_EQ(cell.FlipHorizontal(), row.h);
    EXPECT_EQ(cell.FlipVertical(), row.v);
    EXPECT_EQ(cell.Rot90(), row.r);
    EXPECT_EQ(cell.Angle(), row.angle * 90);
    EXPECT_EQ(MapTileData::GetAngle90(row.h, row.v, row.r), row.angle);
  }
  // Flag sets the table never produces read as no turn.
  EXPECT_EQ(MapTileData::GetAngle90(true, false, false), 0);
  EXPECT_EQ(MapTileData::GetAngle90(false, true, false), 0);
  EXPECT_EQ(MapTileData::GetAngle90(true, false, true), 0);
  EXPECT_EQ(MapTileData::GetAngle90(false, true, true), 0);
}

TEST(MapTileDataTest, FlagsFollowTheTurnAndIgnoreTurnsOutsideTheTable) {
  MapTileData cell(TileType::Cannon, 1);
  cell.angle90 = 2;  // changed behind the flags' back
  // Writing the field directly does not touch the flags, so this is still the value for one turn.
  EXPECT_TRUE(cell.rot90);
  EXPECT_TRUE(cell.FlipHorizontal());  // the accessor re-derives first
  EXPECT_FALSE(cell.rot90);

  // Seven is outside the table, so the flags for two turns, derived just above, must remain.
  cell.angle90 = 7;
  cell.SetFlipAndRot();
  EXPECT_TRUE(cell.flipHorizontal);
  EXPECT_TRUE(cell.flipVertical);
  EXPECT_FALSE(cell.rot90);
}

TEST(MapTileDataTest, RotateWrapsAtFourQuarterTurns) {
  struct Case {
    int from, step, to;
  };
  // The cases cover landing exactly on 4, passing it, and a step of more than one full circle: 2 +
  // 9 = 11, and 11 % 4 = 3.
  const Case cases[] = {{3, 1, 0}, {3, 2, 1}, {3, 0, 3}, {0, 0, 0}, {1, 2, 3}, {0, 4, 0}, {2, 9, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " + " << c.step);
    MapTileData cell(TileType::Portal, c.from);
    cell.Rotate(c.step);
    EXPECT_EQ(cell.angle90, c.to);
    EXPECT_EQ(cell.tileType, TileType::Portal);
    // Reading the flags directly proves that Rotate refreshed them itself.
    EXPECT_EQ(MapTileData::GetAngle90(cell.flipHorizontal, cell.flipVertical, cell.rot90), c.to);
  }
}

TEST(MapTileDataTest, CellCodesSplitIntoKindAndTurn) {
  struct Case {
    int code;
    TileType type;
    int angle;
  };
  const Case cases[] = {{10, TileType::Ground, 0},  {22, TileType::BirthPoint, 2}, {113, TileType::Portal, 3},
                        {170, TileType::FlipGravity, 0}, {173, TileType::FlipGravity, 3}, {0, TileType::None, 0},
                        {41, TileType::Spike, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    MapTileData cell;
    cell.FromSimpleData(c.code);
    EXPECT_EQ(cell.tileType, c.type);
    EXPECT_EQ(cell.angle90, c.angle);
    // In the table rot90 is set for exactly the odd turns, 1 and 3.
    EXPECT_EQ(cell.Rot90(), c.angle % 2 == 1);
    EXPECT_EQ(cell.ToSimpleData(), c.code);
  }
  // Truncating division: a code the game never writes still splits predictably.
  MapTileData odd;
  // Division rounds toward zero and the remainder keeps the sign: -15 / 10 is -1, the rest is -5,
  // and -1 * 10 - 5 gives -15 again.
  odd.FromSimpleData(-15);
  EXPECT_EQ(static_cast<int>(odd.tileType), -1);
  EXPECT_EQ(odd.angle90, -5);
  EXPECT_EQ(odd.ToSimpleData(), -15);
}

}  // namespace
}  // namespace leapgrid
