// The play assets loaded by name from the engine's Resources: the tile
// catalogue ("TileItemSO"), the built-in level list ("MapDataSO") and the
// role images of the character ("PlayerSpriteSO").
//
// Each is a small versioned JSON file under content/ (see content/tiles/
// README.md). LoadPlayAssets reads the three files and adds them to the
// engine's Resources; tests add hand-made assets under the same names instead.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "level/map_compressed_str.h"
#include "level/tile_item.h"

namespace leapgrid {

class Resources;

// A play asset file that is missing, is not JSON, has a version this build
// does not read or holds a bad entry. The message names the file and the fault.
class PlayAssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The tile catalogue: one entry per tile kind that can appear in a level.
class TileItemSO {
 public:
  static constexpr const char* kResourceName = "TileItemSO";
  std::vector<TileItem> data;
};

// The built-in levels in play order.
class MapDataSO {
 public:
  static constexpr const char* kResourceName = "MapDataSO";
  std::vector<MapCompressedStr> defaultMapStrs;

  // Numbers the entries 1, 2, 3, ... in list order (an authoring aid).
  void RefreshIndex();
};

// One role (skin) of the character: its images by state.
class PlayerSprite {
 public:
  int32_t id = 0;
  std::string name;
  std::string onGroundSprite;
  std::string climbSprite;
  std::string jumpSprite;
  std::string fallSprite;

  bool operator==(const PlayerSprite&) const = default;
};

class PlayerSpriteSO {
 public:
  static constexpr const char* kResourceName = "PlayerSpriteSO";
  std::vector<PlayerSprite> data;
};

// The file format version these readers understand.
inline constexpr int32_t kPlayAssetVersion = 1;

// Parse one asset from JSON text; `source` names it in error messages.
// Throw PlayAssetError.
TileItemSO ParseTileItemSO(std::string_view json, std::string_view source);
MapDataSO ParseMapDataSO(std::string_view json, std::string_view source);
PlayerSpriteSO ParsePlayerSpriteSO(std::string_view json, std::string_view source);

// Where the files live under the content root.
inline constexpr const char* kTileItemSOPath = "tiles/TileItemSO.json";
inline constexpr const char* kPlayerSpriteSOPath = "tiles/PlayerSpriteSO.json";
inline constexpr const char* kMapDataSOPath = "levels/MapDataSO.json";

// The three assets as read once; several engines may share them (they are
// only read during play).
struct PlayAssets {
  std::shared_ptr<TileItemSO> tiles;
  std::shared_ptr<PlayerSpriteSO> sprites;
  std::shared_ptr<MapDataSO> maps;
};

// Reads the three files under `contentRoot`. Throws PlayAssetError naming the
// first bad file.
PlayAssets ReadPlayAssets(const std::filesystem::path& contentRoot);

// Adds them to `resources` under their resource names.
void AddPlayAssets(Resources& resources, const PlayAssets& assets);

// Reads the three files under `contentRoot` and adds them to `resources`
// under their resource names. Throws PlayAssetError naming the first bad file;
// nothing is added then.
void LoadPlayAssets(Resources& resources, const std::filesystem::path& contentRoot);

}  // namespace leapgrid
