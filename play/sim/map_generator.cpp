/*
 * Turns stored levels into tilemap cells and tilemaps back into stored text. Init loads the tile
 * catalogue into three lookups: by kind for building and painting, and by tile id and brush id for
 * reading cells back. Generate picks a level by levelType and mapIndex, keeps it in mapData and
 * fills the scene tilemap from its grid. In the other direction MapToStr reads a tilemap into a
 * grid and packs it as text. Failures along these paths are logged or shown as a tip and returned
 * as false.
 */
#include "play/sim/map_generator.h"

#include <fmt/format.h>

#include <exception>

#include "level/compress_string.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tilemap/tilemap.h"
#include "play/sim/play_assets.h"
#include "play/sim/tile_templates.h"
#include "play/sim/sim_host.h"

namespace leapgrid {
namespace {

template <class List>
auto At(const List& list, int32_t index) -> typename List::value_type {
  // An index of -1 or one equal to the size gives an empty value, which for the level list is a
  // null pointer that Generate reports.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return {};
  return list[static_cast<size_t>(index)];
}

TileData CellOf(const TileItem& item, MapTileData tile) {
  TileData cell;
  cell.tileId = static_cast<uint16_t>(item.TileId());
  cell.brushId = static_cast<uint16_t>(item.BrushId());
  cell.flipHorizontal = tile.FlipHorizontal();
  cell.flipVertical = tile.FlipVertical();
  cell.rot90 = tile.Rot90();
  return cell;
}

}  // namespace

void MapGenerator::Awake() {
  SingleInstance::Awake();
  tileTypeEnumMax = static_cast<int32_t>(kMaxTileType);
}

void MapGenerator::Start() {
  if (Tilemap* authoring = test.Get()) {
    // Not the level: rebuilding it must not restart the level's physics.
    authoring->SetFreshPhysicsWorldOnRebuild(false);
    authoring->gameObject().SetActive(false);
  }
  Init();
}

void MapGenerator::OnDestroy() { SingleInstance::OnDestroy(); }

void MapGenerator::Init() {
  // An empty tile-id lookup forces a reload even when hasInit is set, so a catalogue that was
  // missing the first time is looked for again on the next call.
  if (!tileItemTileIdDic.empty() && hasInit) return;
  tileItemDic.clear();
  tileItemTileIdDic.clear();
  tileItemBrushIdDic.clear();
  defaultMapList.clear();

  const Resources& resources = engine().resources();
  if (const auto tiles = resources.Load<TileItemSO>(TileItemSO::kResourceName)) {
    for (const TileItem& item : tiles->data) {
      // If two items share a kind, the later one is used for building. Both stay readable by id as
      // long as their ids differ.
      tileItemDic[item.tileType] = item;
      (item.isBrush ? tileItemBrushIdDic : tileItemTileIdDic)[item.id] = item;
    }
    tileSet_ = BuildTileSet(tiles->data);
    for (const Handle<Tilemap>& handle : {scene, test}) {
      if (Tilemap* tilemap = handle.Get()) tilemap->SetTileSet(tileSet_);
    }
  } else {
    log::Error("MapGenerator: the tile catalogue \"TileItemSO\" is missing");
  }

  if (const auto maps = resources.Load<MapDataSO>(MapDataSO::kResourceName)) {
    for (const MapCompressedStr& entry : maps->defaultMapStrs) {
      auto level = std::make_shared<MapData>();
      try {
        level->MapTildDatasFromStr(CompressString::GetDatasetByString(entry.compressedStr, UnpackLimit::kLevelGrid));
      } catch (const std::exception& e) {
        // The entry keeps its place so later indexes still name their levels.
        log::Error(fmt::format("MapGenerator: built-in level {} is broken: {}", entry.showIndex, e.what()));
      }
      level->mapRecord->tick = MapRecord::StrToTick(entry.recordStr);
      defaultMapList.push_back(std::move(level));
    }
  } else {
    log::Error("MapGenerator: the level list \"MapDataSO\" is missing");
  }
  hasInit = true;
}

void MapGenerator::Clear() {
  hasInit = false;
  tileItemDic.clear();
  tileItemTileIdDic.clear();
  tileItemBrushIdDic.clear();
  defaultMapList.clear();
  compressdStr.clear();
  data.clear();
}

std::shared_ptr<MapData> MapGenerator::SelectRecord() const {
  switch (levelType) {
    case LevelType::Default:
      return At(defaultMapList, mapIndex);
    case LevelType::Net:
    case LevelType::Creator:
    case LevelType::Rank: {
      const SimHost* host = SimHost::Current();
      return host ? host->ListedLevel(levelType, mapIndex) : nullptr;
    }
    case LevelType::Find:
    case LevelType::Favorite:
    case LevelType::Collection:
      return findMapData;
  }
  return nullptr;
}

bool MapGenerator::Generate() {
  // Loads the catalogue if Start has not done so yet; after a successful load this returns at
  // once.
  Init();
  std::shared_ptr<MapData> chosen = SelectRecord();
  if (!chosen) {
    log::Error(fmt::format("MapGenerator: no level {} in source {}", mapIndex, static_cast<int>(levelType)));
    return false;
  }
  // Replaced only once a level was found, so a failed choice leaves the previous mapData in place.
  mapData = std::move(chosen);
  return SetTilemap(mapData);
}

bool MapGenerator::SetTilemap(const std::shared_ptr<MapData>& record) {
  Tilemap* tilemap = scene.Get();
  if (tilemap == nullptr) {
    log::Error("MapGenerator: no scene tilemap to build into");
    return false;
  }
  if (!record) {
    log::Error("MapGenerator: no level to build");
    return false;
  }
  return SetTilemap(*tilemap, *record);
}

bool MapGenerator::SetTilemap(Tilemap& tilemap, const MapData& record) {
  // A build is all or nothing: the old tiles go first, and a bad cell wipes those already placed,
  // so false means an empty tilemap and never half a level.
  tilemap.ClearAllTiles();
  const TileGrid& grid = record.mapTileDatas;
  for (int32_t x = 0; x < grid.Width(); ++x) {
    for (int32_t y = 0; y < grid.Height(); ++y) {
      const int32_t code = grid(x, y);
      if (code == kEmptyCell) continue;
      // The kind is the code without its last digit: 183 is kind 18. A kind above the known
      // maximum is shown to the player as a tip, while a kind within range that the catalogue
      // lacks is only logged.
      if (code / 10 > tileTypeEnumMax) {
        tilemap.ClearAllTiles();
        tilemap.RebuildNow();
        OnUnknowTileType();
        return false;
      }
      MapTileData tile;
      tile.FromSimpleData(code);
      const auto item = tileItemDic.find(tile.tileType);
      if (item == tileItemDic.end()) {
        tilemap.ClearAllTiles();
        tilemap.RebuildNow();
        log::Error(fmt::format("MapGenerator: cell [{}, {}] holds {}, which the tile catalogue lacks", x, y, code));
        return false;
      }
      tilemap.SetCell(x, y, CellOf(item->second, tile));
    }
  }
  // One rebuild after the last cell covers the whole grid, instead of one for each cell.
  tilemap.RebuildNow();
  return true;
}

void MapGenerator::Paint(Tilemap& tilemap, int32_t x, int32_t y, MapTileData mapTileData) {
  const auto item = tileItemDic.find(mapTileData.tileType);
  if (item == tileItemDic.end()) {
    log::Error(fmt::format("MapGenerator: cannot paint {}, it is not in the tile catalogue",
                           static_cast<int>(mapTileData.tileType)));
    return;
  }
  tilemap.SetCell(x, y, CellOf(item->second, mapTileData));
  // Edits come one cell at a time, so this requests a rebuild where a level build runs one on the
  // spot.
  tilemap.RequestRebuild();
}

void MapGenerator::Erase(Tilemap& tilemap, int32_t x, int32_t y) {
  tilemap.EraseCell(x, y);
  tilemap.RequestRebuild();
}

void MapGenerator::ClearMap() {
  if (Tilemap* tilemap = scene.Get()) tilemap->ClearAllTiles();
}

bool MapGenerator::MapToStr(Tilemap& tilemap, std::shared_ptr<MapData>& record, std::string& gridText,
                            std::string& compressedData) {
  try {
    Init();
    // Cleared before anything can fail, so a false return never leaves text from an earlier call.
    // A null record is also filled here, and stays filled on failure.
    gridText.clear();
    compressedData.clear();
    if (!record) record = std::make_shared<MapData>();
    // Cells are collected in a local grid that moves into the record only after all were read, so
    // an unknown id leaves the record's old grid untouched.
    TileGrid grid(mapSize.x, mapSize.y);
    for (int32_t y = 0; y < mapSize.y; ++y) {
      for (int32_t x = 0; x < mapSize.x; ++x) {
        const TileData cell = tilemap.GetCell(x, y);
        const TileItem* item = nullptr;
        // A brush id takes precedence over the tile id; 0 means the cell has no brush.
        if (cell.brushId != 0) {
          const auto found = tileItemBrushIdDic.find(cell.brushId);
          if (found == tileItemBrushIdDic.end()) {
            log::Error(fmt::format("BrushId Error: {}", cell.brushId));
            return false;
          }
          item = &found->second;
        } else if (cell.tileId == kEmptyTileId) {
          grid(x, y) = kEmptyCell;
          continue;
        } else {
          const auto found = tileItemTileIdDic.find(cell.tileId);
          if (found == tileItemTileIdDic.end()) {
            log::Error(fmt::format("TileId Error: {}", cell.tileId));
            return false;
          }
          item = &found->second;
        }
        // The reverse of the split made when building: kind 4 with angle value 2 is stored as 42.
        grid(x, y) = static_cast<int32_t>(item->tileType) * 10 +
                     MapTileData::GetAngle90(cell.flipHorizontal, cell.flipVertical, cell.rot90);
      }
    }
    record->mapTileDatas = std::move(grid);
    gridText = record->MapTildDatasToStr();
    compressedData = CompressString::GetStringByDataset(gridText);
    return true;
  } catch (const std::exception& e) {
    log::Error(e.what());
    return false;
  }
}

bool MapGenerator::SceneToStr() {
  Tilemap* tilemap = scene.Get();
  // Shares newMapData, data and compressdStr with TestToStr, so each call overwrites the result of
  // the other.
  return tilemap != nullptr && MapToStr(*tilemap, newMapData, data, compressdStr);
}

bool MapGenerator::TestToStr() {
  Tilemap* tilemap = test.Get();
  return tilemap != nullptr && MapToStr(*tilemap, newMapData, data, compressdStr);
}

bool MapGenerator::StrToMap(Tilemap& tilemap, std::string_view compressedStr) {
  try {
    MapData level;
    // Unpacking comes before SetTilemap clears anything, so unreadable text leaves the tilemap as
    // it was. Init must have run before, as this method does not load the catalogue and an empty
    // one rejects the first filled cell.
    level.MapTildDatasFromStr(CompressString::GetDatasetByString(compressedStr, UnpackLimit::kLevelGrid));
    return SetTilemap(tilemap, level);
  } catch (const std::exception& e) {
    log::Error(e.what());
    return false;
  }
}

void MapGenerator::OnUnknowTileType() {
  if (SimHost* host = SimHost::Current()) host->ShowTip(kUnknownTileTip);
}

}  // namespace leapgrid
