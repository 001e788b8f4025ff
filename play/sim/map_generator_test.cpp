/*
 * Drives the generator inside a simulated world: grids or single cells go into the tilemap, and
 * the result is checked through the grid read back, the objects placed or the captured log. Each
 * test makes its own SimWorld and works on that world's generator, tilemap and resources. Cell
 * values are written as kind times ten plus turn, so 11 is kind 1 in turn 1. Later tests cover
 * when the built-in levels are loaded and which list a build takes its level from.
 */
#include "play/sim/map_generator.h"

#include <gtest/gtest.h>

#include <string>

#include "level/compress_string.h"
#include "platform/base/log.h"
#include "play/sim/sim_test_world.h"

namespace leapgrid {
namespace {

using testing::GridFromRows;
using testing::SimWorld;

// Every kind in every turn its catalogue entry allows, plus some turns it
// does not offer (the grid keeps whatever turn it was given).
TileGrid EveryKindGrid() {
  TileGrid grid(kMapWidth, kMapHeight);
  int32_t x = 0;
  for (int32_t kind = 1; kind <= kMaxTileTypeValue; ++kind) {
    // x is a running cell number, not a column: the remainder gives the column and the quotient
    // the row, counted from row 2. Kind 1 starts at column 0 with 10, 11, 12, 13, and a full row
    // goes on in the one above.
    for (int32_t turn = 0; turn < 4; ++turn) {
      grid(x % kMapWidth, 2 + x / kMapWidth) = kind * 10 + turn;
      ++x;
    }
  }
  return grid;
}

TEST(MapGenerator, BuildsAndReadsBackEveryKindAndTurn) {
  SimWorld world;
  const TileGrid grid = EveryKindGrid();
  ASSERT_TRUE(world.Build(grid));

  std::shared_ptr<MapData> read;
  std::string text;
  std::string packed;
  ASSERT_TRUE(world.generator->MapToStr(*world.tilemap, read, text, packed));
  // Only the grid is filled in, since the expected text is made from it alone.
  MapData expected;
  expected.mapTileDatas = grid;
  EXPECT_EQ(text, expected.MapTildDatasToStr());
  // The packed string must unpack to the same text, so the two outputs cannot drift apart.
  EXPECT_EQ(CompressString::GetDatasetByString(packed, UnpackLimit::kLevelGrid), text);
  EXPECT_EQ(read->mapTileDatas, grid);
}

TEST(MapGenerator, PlacesEachKindsTemplateTurnedByItsCell) {
  SimWorld world;
  // The letters stand at columns 0, 3, 6, 9, 12 and 15. Both T cells give a Portal, and W gives
  // the Door whose position is checked at column 15.
  ASSERT_TRUE(world.Build(GridFromRows({"P..<..v..T..T..W"})));
  // Objects are placed in grid order, left to right on the bottom row.
  std::vector<std::string> names;
  for (const ObjectHandle& handle : world.tilemap->placedObjects()) names.push_back(handle->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Player", "Cannon", "Spike", "Portal", "Portal", "Door"}));
  EXPECT_EQ(world.Placed("Cannon")->transform().rotation(), 90.0f);
  EXPECT_EQ(world.Placed("Spike")->transform().rotation(), 180.0f);
  EXPECT_EQ(world.Placed("Door")->transform().position().xy(), SimWorld::Cell(15, 0));
}

TEST(MapGenerator, EmptyGridBuildsAnEmptyMap) {
  SimWorld world;
  // A grid with no tiles is still a valid level, so the build succeeds.
  EXPECT_TRUE(world.Build(TileGrid(kMapWidth, kMapHeight)));
  EXPECT_EQ(world.tilemap->cellCount(), 0);
  EXPECT_TRUE(world.tilemap->placedObjects().empty());
}

TEST(MapGenerator, UnknownKindIsRefusedAndLeavesTheMapEmpty) {
  SimWorld world;
  TileGrid grid = GridFromRows({"################"});
  // 180 is kind 18 in turn 0, one above the highest known kind. The ground row is valid, so the
  // zero cell count below shows that good cells are dropped along with the bad one.
  grid(3, 4) = 180;
  EXPECT_FALSE(world.Build(grid));
  EXPECT_EQ(world.tilemap->cellCount(), 0);
  EXPECT_TRUE(world.tilemap->placedObjects().empty());

  grid(3, 4) = 170;  // the highest known kind builds
  EXPECT_TRUE(world.Build(grid));
  EXPECT_NE(world.Placed("FlipGravity"), nullptr);
}

TEST(MapGenerator, PaintedGroundKeepsItsTurn) {
  SimWorld world;
  world.generator->Init();
  world.generator->Paint(*world.tilemap, 4, 7, MapTileData(TileType::Ground, 1));
  // Paint leaves the rebuild pending, and the read below still finds the new cell: reading back
  // depends on the cells, not on placed objects.
  EXPECT_TRUE(world.tilemap->rebuildPending());
  std::shared_ptr<MapData> read;
  std::string text;
  std::string packed;
  // The first call creates the record because `read` is null; the second call, after Erase, is
  // handed that same record and must overwrite the old 11.
  ASSERT_TRUE(world.generator->MapToStr(*world.tilemap, read, text, packed));
  EXPECT_EQ(read->mapTileDatas(4, 7), 11);

  world.generator->Erase(*world.tilemap, 4, 7);
  ASSERT_TRUE(world.generator->MapToStr(*world.tilemap, read, text, packed));
  EXPECT_EQ(read->mapTileDatas(4, 7), kEmptyCell);
}

TEST(MapGenerator, ReadingAnIdOutsideTheCatalogueFails) {
  SimWorld world;
  world.generator->Init();
  std::shared_ptr<MapData> read;
  std::string text;
  std::string packed;
  log::ScopedCapture capture;

  // With brush id 0 the cell counts as a plain tile, so its tile id 500 is looked up and missed.
  // In the second case brush id 9 is not zero, so the brush is looked up instead of tile 0.
  world.tilemap->SetCell(0, 0, TileData{500, 0, false, false, false});
  EXPECT_FALSE(world.generator->MapToStr(*world.tilemap, read, text, packed));
  EXPECT_TRUE(capture.Contains("TileId Error: 500"));

  world.tilemap->SetCell(0, 0, TileData{0, 9, false, false, false});
  EXPECT_FALSE(world.generator->MapToStr(*world.tilemap, read, text, packed));
  EXPECT_TRUE(capture.Contains("BrushId Error: 9"));
}

TEST(MapGenerator, InitLoadsOnceUntilCleared) {
  SimWorld world;
  auto levels = std::make_shared<MapDataSO>();
  MapData level;
  level.mapTileDatas = GridFromRows({"P.............W.", "################"});
  levels->defaultMapStrs.push_back({1, "", CompressString::GetStringByDataset(level.MapTildDatasToStr()), "3,3,9"});
  world.engine.resources().Add<MapDataSO>(MapDataSO::kResourceName, levels);

  MapGenerator& generator = *world.generator;
  // Clear comes first so that the Init below reads the list just added, even if the catalogue was
  // loaded earlier.
  generator.Clear();
  generator.Init();
  ASSERT_EQ(generator.defaultMapList.size(), 1u);
  const std::shared_ptr<MapData> first = generator.defaultMapList[0];
  EXPECT_EQ(first->mapRecord->tick, (std::vector<int32_t>{3, 3, 9}));

  // The asset held by Resources grows, but an Init without Clear must not look at it again.
  // Comparing pointers with `first` shows that the level was not decoded a second time either.
  levels->defaultMapStrs.push_back(levels->defaultMapStrs[0]);
  generator.Init();
  EXPECT_EQ(generator.defaultMapList.size(), 1u);
  EXPECT_EQ(generator.defaultMapList[0], first);

  generator.Clear();
  generator.Init();
  EXPECT_EQ(generator.defaultMapList.size(), 2u);
}

TEST(MapGenerator, GenerateTakesTheLevelOfItsSource) {
  SimWorld world;
  auto own = std::make_shared<MapData>();
  own->mapTileDatas = GridFromRows({"..P..W..", "########"});
  world.control->lists[LevelType::Creator].push_back(own);

  MapGenerator& generator = *world.generator;
  generator.SetLevelType(LevelType::Creator);
  generator.mapIndex = 0;
  ASSERT_TRUE(generator.Generate());
  // Compares pointers: the generator shares the record of the list and does not copy it.
  EXPECT_EQ(generator.mapData, own);
  EXPECT_NE(world.Placed("Player"), nullptr);

  // An index outside the list is refused, and the level built stays.
  generator.mapIndex = 1;
  EXPECT_FALSE(generator.Generate());
  EXPECT_EQ(generator.mapData, own);
}

}  // namespace
}  // namespace leapgrid
