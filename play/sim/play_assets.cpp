/*
 * Turns JSON text into the tile catalogue, the built-in level list and the role list, and
 * registers them in Resources. The parsers share the version and list reading of asset_file, then
 * check entries where a bad one would confuse cells or lookups; the first fault throws and ends
 * the load. ReadPlayAssets finishes all three files before AddPlayAssets registers the first, so a
 * failed load leaves Resources unchanged.
 */
#include "play/sim/play_assets.h"

#include <fmt/format.h>

#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "level/json_fields.h"
#include "platform/core/resources.h"
#include "play/sim/asset_file.h"
#include "play/sim/tile_templates.h"

namespace leapgrid {
namespace {

using Json = nlohmann::json;
using asset_file::ParseVersioned;
using asset_file::ReadFileText;
using asset_file::ReadList;

// Empty cells read back with this tile id, so no catalogue tile may use it.
constexpr int32_t kEmptyTileId = 0xFFFF;

void ReadPlayerSprite(const Json& j, PlayerSprite& v) {
  json_fields::RequireObject(j, "a role");
  json_fields::Read(j, "id", v.id);
  json_fields::Read(j, "name", v.name);
  json_fields::Read(j, "onGroundSprite", v.onGroundSprite);
  json_fields::Read(j, "climbSprite", v.climbSprite);
  json_fields::Read(j, "jumpSprite", v.jumpSprite);
  json_fields::Read(j, "fallSprite", v.fallSprite);
}

}  // namespace

// The JSON library finds this by argument-dependent lookup, so it must stay in the namespace of
// PlayerSprite and outside the unnamed one.
void from_json(const Json& j, PlayerSprite& v) { ReadPlayerSprite(j, v); }

void MapDataSO::RefreshIndex() {
  for (size_t i = 0; i < defaultMapStrs.size(); ++i) defaultMapStrs[i].showIndex = static_cast<int32_t>(i + 1);
}

TileItemSO ParseTileItemSO(std::string_view json, std::string_view source) {
  const Json root = ParseVersioned(json, source);
  TileItemSO asset;
  asset.data = ReadList<TileItem>(root, "data", source);
  std::set<TileType> kinds;
  // Brush ids and tile ids are separate number ranges: a brush and a plain tile may both use id 1,
  // but two plain tiles may not.
  std::set<int32_t> brushIds;
  std::set<int32_t> tileIds;
  for (const TileItem& item : asset.data) {
    const auto kind = static_cast<int32_t>(item.tileType);
    // The kind is checked first, so the later messages can print its name. This one prints the
    // number, such as 18, because an unknown kind may have none.
    if (!IsKnownTileType(kind) || item.tileType == TileType::None) {
      throw PlayAssetError(fmt::format("{}: {} is not a tile kind of a level", source, kind));
    }
    if (!kinds.insert(item.tileType).second) {
      throw PlayAssetError(fmt::format("{}: {} is listed twice", source, TileTypeName(item.tileType)));
    }
    // The tile set draws every brush as ground and places objects only for plain tiles.
    const bool isGround = item.tileType == TileType::Ground;
    if (item.isBrush != isGround) {
      throw PlayAssetError(fmt::format("{}: {} must be {}", source, TileTypeName(item.tileType),
                                       isGround ? "a brush" : "a plain tile"));
    }
    if (item.isBrush) {
      // A cell with brush id 0 is read as a plain tile, so a brush with that id could not be told
      // apart.
      if (item.id == 0) throw PlayAssetError(fmt::format("{}: {} uses brush id 0", source, TileTypeName(item.tileType)));
      // A cell keeps its brush id in 16 bits.
      if (item.id < 0 || item.id > 0xFFFF) {
        // Cut to 16 bits, 65537 would become 1 and -1 would become 65535, each the id of a
        // different brush.
        throw PlayAssetError(fmt::format("{}: {} has brush id {}, outside 1..65535", source,
                                         TileTypeName(item.tileType), item.id));
      }
      if (!brushIds.insert(item.id).second) {
        throw PlayAssetError(fmt::format("{}: brush id {} is used twice", source, item.id));
      }
    } else {
      // The upper bound is exclusive because 65535 marks an empty cell; 65534 is the last usable
      // id.
      if (item.id < 0 || item.id >= kEmptyTileId) {
        throw PlayAssetError(fmt::format("{}: {} has tile id {}, outside 0..65534", source,
                                         TileTypeName(item.tileType), item.id));
      }
      // The ground brush draws with tiles of its own; a plain tile among them would be drawn as ground.
      if (item.id >= play_templates::kGroundTileBase &&
          item.id < play_templates::kGroundTileBase + play_templates::kGroundTileCount) {
        // The range is half open. With base 1000 and 16 tiles, ids 1000 to 1015 are refused while
        // 999 and 1016 pass.
        throw PlayAssetError(fmt::format("{}: {} has tile id {}, which the ground brush draws with ({}..{})", source,
                                         TileTypeName(item.tileType), item.id, play_templates::kGroundTileBase,
                                         play_templates::kGroundTileBase + play_templates::kGroundTileCount - 1));
      }
      if (!tileIds.insert(item.id).second) {
        throw PlayAssetError(fmt::format("{}: tile id {} is used twice", source, item.id));
      }
    }
    // Applies to brushes and plain tiles alike.
    if (item.rotateUnit < 0 || item.rotateUnit > 3) {
      throw PlayAssetError(fmt::format("{}: {} has rotate unit {}, outside 0..3", source,
                                       TileTypeName(item.tileType), item.rotateUnit));
    }
  }
  return asset;
}

MapDataSO ParseMapDataSO(std::string_view json, std::string_view source) {
  const Json root = ParseVersioned(json, source);
  MapDataSO asset;
  // The compressed level strings are taken as they are. A broken one passes here and comes to
  // light when MapGenerator::Init decodes it.
  asset.defaultMapStrs = ReadList<MapCompressedStr>(root, "defaultMapStrs", source);
  return asset;
}

PlayerSpriteSO ParsePlayerSpriteSO(std::string_view json, std::string_view source) {
  const Json root = ParseVersioned(json, source);
  PlayerSpriteSO asset;
  asset.data = ReadList<PlayerSprite>(root, "data", source);
  std::set<int32_t> ids;
  for (const PlayerSprite& sprite : asset.data) {
    // Player keeps its roles in a map by id, where a second entry with the same id would silently
    // replace the first.
    if (!ids.insert(sprite.id).second) throw PlayAssetError(fmt::format("{}: role id {} is used twice", source, sprite.id));
  }
  return asset;
}

PlayAssets ReadPlayAssets(const std::filesystem::path& contentRoot) {
  // Returns the path with the text so that parse errors can name the file.
  const auto read = [&](const char* relative) {
    const std::filesystem::path path = contentRoot / relative;
    return std::make_pair(ReadFileText(path), path.string());
  };
  const auto [tileText, tilePath] = read(kTileItemSOPath);
  const auto [spriteText, spritePath] = read(kPlayerSpriteSOPath);
  const auto [mapText, mapPath] = read(kMapDataSOPath);
  // All texts are read before any is parsed, so a missing level file is reported ahead of a bad
  // catalogue entry. The parsers then run in the order written: tiles, sprites, maps.
  return {std::make_shared<TileItemSO>(ParseTileItemSO(tileText, tilePath)),
          std::make_shared<PlayerSpriteSO>(ParsePlayerSpriteSO(spriteText, spritePath)),
          std::make_shared<MapDataSO>(ParseMapDataSO(mapText, mapPath))};
}

void AddPlayAssets(Resources& resources, const PlayAssets& assets) {
  resources.Add<TileItemSO>(TileItemSO::kResourceName, assets.tiles);
  resources.Add<PlayerSpriteSO>(PlayerSpriteSO::kResourceName, assets.sprites);
  resources.Add<MapDataSO>(MapDataSO::kResourceName, assets.maps);
}

void LoadPlayAssets(Resources& resources, const std::filesystem::path& contentRoot) {
  // The read is an argument, so it completes or throws before AddPlayAssets is entered.
  AddPlayAssets(resources, ReadPlayAssets(contentRoot));
}

}  // namespace leapgrid
