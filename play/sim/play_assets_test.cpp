/*
 * Checks the real content files against the tile kinds and object templates in the code, then
 * feeds small hand-written JSON to the parsers. Refusals are matched on a fragment of the message,
 * so its wording may change around that fragment. The remaining tests cover a load that fails
 * before registering and the numbering of levels.
 */
#include "play/sim/play_assets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/resources.h"
#include "platform/services/content_root.h"
#include "play/sim/tile_templates.h"

namespace leapgrid {
namespace {

TEST(PlayAssets, TheContentFilesLoadWithOneEntryPerKindAndRole) {
  Resources resources;
  LoadPlayAssets(resources, ContentRoot());
  const auto tiles = resources.Load<TileItemSO>(TileItemSO::kResourceName);
  ASSERT_NE(tiles, nullptr);
  std::set<TileType> kinds;
  for (const TileItem& item : tiles->data) {
    kinds.insert(item.tileType);
    // Every kind but the brush-drawn ground places an object.
    EXPECT_EQ(play_templates::TemplateFor(item.tileType).empty(), item.isBrush) << TileTypeName(item.tileType);
  }
  // Unknown kinds are refused on load, so a set of this size without None must hold each kind from
  // 1 to the maximum. A new kind therefore needs a catalogue entry before this passes.
  EXPECT_EQ(kinds.size(), static_cast<size_t>(kMaxTileTypeValue));
  EXPECT_FALSE(kinds.contains(TileType::None));

  const auto roles = resources.Load<PlayerSpriteSO>(PlayerSpriteSO::kResourceName);
  ASSERT_NE(roles, nullptr);
  // The number of roles is fixed here, so adding one to the content file means changing it.
  EXPECT_EQ(roles->data.size(), 6u);
  EXPECT_NE(resources.Load<MapDataSO>(MapDataSO::kResourceName), nullptr);
}

TEST(PlayAssets, BadCataloguesAreRefusedWithTheReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // The parser stops at the first fault, so an entry must pass the earlier checks to reach the one
  // it is meant for. The shared tile id case uses kinds 4 and 5, because two entries of kind 4
  // would already fail as a repeated kind.
  const Case cases[] = {
      {"[1, 2]", "top level"},
      {"{\"data\": []}", "version"},
      {"{\"version\": 2, \"data\": []}", "version 2"},
      {"{\"version\": 1}", "\"data\" must be a list"},
      {"{\"version\": 1, \"data\": [{\"tileType\": 18, \"id\": 3}]}", "18 is not a tile kind"},
      {"{\"version\": 1, \"data\": [{\"tileType\": \"Lava\"}]}", "Lava"},
      {"{\"version\": 1, \"data\": [{\"tileType\": 4, \"id\": 4}, {\"tileType\": 4, \"id\": 5}]}", "twice"},
      {"{\"version\": 1, \"data\": [{\"tileType\": 4, \"id\": 4}, {\"tileType\": 5, \"id\": 4}]}", "tile id 4"},
      {"{\"version\": 1, \"data\": [{\"tileType\": 1, \"id\": 0, \"isBrush\": true}]}", "brush id 0"},
      {"{\"version\": 1, \"data\": [{\"tileType\": 4, \"id\": 65535}]}", "65535"},
      // A cell stores a brush id in 16 bits; a larger or negative one would name another brush.
      {"{\"version\": 1, \"data\": [{\"tileType\": 1, \"id\": 65537, \"isBrush\": true}]}", "brush id 65537"},
      {"{\"version\": 1, \"data\": [{\"tileType\": 1, \"id\": -1, \"isBrush\": true}]}", "brush id -1"},
      // The ground brush draws its own tiles 1000 to 1015; a plain tile there would be drawn as ground.
      {"{\"version\": 1, \"data\": [{\"tileType\": 4, \"id\": 1007}]}", "tile id 1007"},
      // Brushes draw ground and place no objects: ground must be one, nothing else may.
      {"{\"version\": 1, \"data\": [{\"tileType\": 4, \"id\": 2, \"isBrush\": true}]}", "Spike must be a plain tile"},
      {"{\"version\": 1, \"data\": [{\"tileType\": 1, \"id\": 5}]}", "Ground must be a brush"},
      {"{\"version\": 1, \"data\": [{\"tileType\": 4, \"id\": 4, \"rotateUnit\": 4}]}", "rotate unit"},
      {"{\"version\": 1, \"data\": [{\"tileType\": 4, \"id\": \"four\"}]}", "\"id\""},
      {"not json", "not valid JSON"},
  };
  for (const Case& c : cases) {
    // Adds the JSON text to a failure message, which tells the cases of the loop apart.
    SCOPED_TRACE(c.json);
    try {
      ParseTileItemSO(c.json, "TileItemSO.json");
      // Reached only when the parser did not throw. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const PlayAssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("TileItemSO.json"), std::string::npos) << e.what();
    }
  }
}

TEST(PlayAssets, AMissingFileLoadsNothing) {
  Resources resources;
  EXPECT_THROW(LoadPlayAssets(resources, "/nonexistent/leapgrid-content"), PlayAssetError);
  // The catalogue is the first asset AddPlayAssets registers, so its absence shows that
  // registration never began.
  EXPECT_FALSE(resources.Contains(TileItemSO::kResourceName));
  EXPECT_THROW(ParsePlayerSpriteSO(R"({"version": 1, "data": [{"id": 1}, {"id": 1}]})", "roles"), PlayAssetError);
}

TEST(PlayAssets, RefreshIndexNumbersTheBuiltInLevelsFromOne) {
  // The stored 7 must be overwritten with 1, and the entry without an index must get 2. The
  // strings "a" and "b" need not be real levels, since parsing does not decode them.
  MapDataSO levels = ParseMapDataSO(
      R"({"version": 1, "defaultMapStrs": [{"showIndex": 7, "compressedStr": "a"}, {"compressedStr": "b"}]})", "x");
  levels.RefreshIndex();
  ASSERT_EQ(levels.defaultMapStrs.size(), 2u);
  EXPECT_EQ(levels.defaultMapStrs[0].showIndex, 1);
  EXPECT_EQ(levels.defaultMapStrs[1].showIndex, 2);
  EXPECT_EQ(levels.defaultMapStrs[1].compressedStr, "b");
}

}  // namespace
}  // namespace leapgrid
