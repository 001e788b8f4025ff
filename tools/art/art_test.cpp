// The art the game ships: every name of the sprite manifest draws, every name
// the tables and the tile set ask for is there, and the families made from
// templates are up to date.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/render/sprite_manifest.h"
#include "platform/services/content_root.h"
#include "platform/tilemap/tile_set.h"
#include "play/sim/play_assets.h"
#include "play/sim/tile_templates.h"
#include "tools/art/families.h"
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

}  // namespace
}  // namespace leapgrid::art
