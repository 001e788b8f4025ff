// The art the game ships: every name of the sprite manifest draws, every name
// the tables and the tile set ask for is there, and the families made from
// templates are up to date.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/render/sprite_manifest.h"
#include "platform/services/content_root.h"
#include "platform/tilemap/tile_set.h"
#include "play/sim/play_assets.h"
#include "play/sim/tile_templates.h"
#include "level/tile_grid.h"
#include "tools/art/families.h"
#include "tools/art/level_picture.h"
#include "tools/art/sprite_check.h"

namespace leapgrid::art {
namespace {

std::string ReadContent(const char* relative) {
  std::ifstream in(ContentPath(relative), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const SpriteManifest& Manifest() {
  static const SpriteManifest manifest = ReadSpriteManifest(ContentPath(kSpriteManifestPath));
  return manifest;
}

TEST(Art, EverySpriteOfTheManifestDrawsAsTheGameDrawsIt) {
  for (const std::string& fault : SpriteFaults(Manifest())) ADD_FAILURE() << fault;
}

TEST(Art, EveryNameTheTablesAndTheTileSetUseExists) {
  std::set<std::string> wanted;
  const TileItemSO catalogue = ParseTileItemSO(ReadContent(kTileItemSOPath), kTileItemSOPath);
  for (const TileItem& item : catalogue.data) wanted.insert(item.paintSprite);
  const PlayerSpriteSO roles = ParsePlayerSpriteSO(ReadContent(kPlayerSpriteSOPath), kPlayerSpriteSOPath);
  for (const PlayerSprite& role : roles.data) {
    wanted.insert({role.onGroundSprite, role.climbSprite, role.jumpSprite, role.fallSprite});
  }
  // The tilemap draws each cell by its tile's name.
  const auto tileSet = BuildTileSet(catalogue.data);
  for (uint32_t id = 0; id <= 0xFFFF; ++id) {
    if (const TileDefinition* tile = tileSet->FindTile(static_cast<uint16_t>(id))) wanted.insert(tile->name);
  }
  ASSERT_GT(wanted.size(), 60u);
  for (const std::string& name : wanted) EXPECT_TRUE(Manifest().sprites.contains(name)) << name << " has no art";
}

TEST(Art, GeneratedFamiliesMatchTheirTemplates) {
  const auto files = GenerateFamilies(Manifest().artRoot);
  EXPECT_EQ(files.size(), 16u + 6u * 4u);
  for (const auto& path : StaleFiles(Manifest().artRoot, files)) {
    ADD_FAILURE() << path.string() << " differs from its template: run leapgrid-art generate";
  }
}

// The level picture draws each ground cell in the shape its ground
// neighbours ask for (the ground pictures are opaque, so a cell is exactly
// its picture).
TEST(LevelPicture, GroundCellsTakeTheShapeOfTheirNeighbours) {
  constexpr int kCell = 16;
  TileGrid grid(kMapWidth, kMapHeight);
  grid(0, 0) = 10;
  grid(1, 0) = 10;
  grid(2, 0) = 10;
  grid(1, 1) = 10;
  SurfacePtr picture = DrawLevel(Manifest(), grid, kCell);
  const auto cellMatches = [&](int x, int y, const char* sprite) {
    SurfacePtr expected = RasteriseSvg(Manifest().FileOf(sprite), kCell, kCell);
    const int top = (kMapHeight - 1 - y) * kCell;
    for (int py = 0; py < kCell; ++py) {
      for (int px = 0; px < kCell; ++px) {
        const auto* got = static_cast<const uint8_t*>(picture->pixels) + (top + py) * picture->pitch + (x * kCell + px) * 4;
        const auto* want = static_cast<const uint8_t*>(expected->pixels) + py * expected->pitch + px * 4;
        if (std::memcmp(got, want, 3) != 0) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(cellMatches(0, 0, "Ground_2"));   // east
  EXPECT_TRUE(cellMatches(1, 0, "Ground_11"));  // north, east and west
  EXPECT_TRUE(cellMatches(2, 0, "Ground_8"));   // west
  EXPECT_TRUE(cellMatches(1, 1, "Ground_4"));   // south
  EXPECT_FALSE(cellMatches(0, 0, "Ground_0"));
}

}  // namespace
}  // namespace leapgrid::art
