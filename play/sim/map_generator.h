// MapGenerator: the bridge between level records and the scene's tilemap.
//
// It owns the tile catalogue (which tile or brush draws each TileType), the
// built-in level list, the record of the level now built (`mapData`) and the
// single level chosen by id, favourite or collection (`findMapData`). Game
// control asks it to build the chosen level; the editor paints and erases
// single cells through it and reads the painted tilemap back into a grid.
//
// Everything a level holds beyond drawn tiles (the character, hazards,
// devices) enters the scene through the tilemap: each catalogue tile carries
// an object template (tile_templates.h) that the tilemap places, turned by the
// cell's flags, when it rebuilds. This class only writes cells.
//
// The catalogue and the built-in list come from the engine's Resources under
// "TileItemSO" and "MapDataSO" (play_assets.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level/map_data.h"
#include "level/map_tile_data.h"
#include "level/tile_item.h"
#include "level/tile_type.h"
#include "platform/core/handle.h"
#include "platform/core/single_instance.h"

namespace leapgrid {

class TileSet;
class Tilemap;

// Width and height of a grid in cells.
struct GridSize {
  int32_t x = kMapWidth;
  int32_t y = kMapHeight;
};

class MapGenerator : public SingleInstance<MapGenerator> {
 public:
  // Shown when a level holds a tile kind this build does not know.
  static constexpr const char* kUnknownTileTip = "当前地图包含新道具";

  // The tilemap that shows the level in play and in the editor.
  Handle<Tilemap> scene;
  // A second tilemap for authoring; hidden when play starts.
  Handle<Tilemap> test;
  // The grid size MapToStr reads.
  GridSize mapSize;

  std::map<TileType, TileItem> tileItemDic;
  std::map<int32_t, TileItem> tileItemTileIdDic;   // plain tiles by tile id
  std::map<int32_t, TileItem> tileItemBrushIdDic;  // brushes by brush id

  // The level now built into `scene` (after Generate).
  std::shared_ptr<MapData> mapData = std::make_shared<MapData>();
  // The level found by id, or chosen from a favourite list or a collection.
  std::shared_ptr<MapData> findMapData = std::make_shared<MapData>();
  // The built-in levels, decoded from "MapDataSO".
  std::vector<std::shared_ptr<MapData>> defaultMapList;
  // Index of the level to build in the list `levelType` selects.
  int32_t mapIndex = 0;
  LevelType levelType = LevelType::Default;
  bool hasInit = false;
  // The highest tile kind this build knows.
  int32_t tileTypeEnumMax = 0;

  // Outputs of the authoring conversions SceneToStr and TestToStr.
  std::string data;
  std::string compressdStr;
  std::shared_ptr<MapData> newMapData;

  // Loads the catalogue and the built-in levels once (again after Clear),
  // and gives `scene` and `test` the tile set made from the catalogue. A
  // missing asset is logged and leaves its part empty; a broken built-in
  // level is logged and kept as an empty level so later indexes hold.
  void Init();
  void Clear();
  void SetLevelType(LevelType type) { levelType = type; }

  // Builds the level `levelType` and `mapIndex` select into `scene`; false
  // when it cannot be built (unknown tile kind, index outside its list).
  bool Generate();
  bool SetTilemap(const std::shared_ptr<MapData>& record);
  // Clears `tilemap` and writes every cell of the record, then rebuilds at
  // once. A kind above tileTypeEnumMax empties the map, shows the unknown-kind
  // tip and gives false.
  bool SetTilemap(Tilemap& tilemap, const MapData& record);

  // Writes one cell from the catalogue entry of its kind (deferred rebuild).
  void Paint(Tilemap& tilemap, int32_t x, int32_t y, MapTileData mapTileData);
  void Erase(Tilemap& tilemap, int32_t x, int32_t y);
  // Empties `scene` (leaving a level or the editor).
  void ClearMap();

  // Reads `tilemap` back into a grid of mapSize. `record` is created when
  // null. `gridText` and `compressedData` receive the grid text and the level
  // string. False, with a log line, when a cell's brush or tile id is not in
  // the catalogue.
  bool MapToStr(Tilemap& tilemap, std::shared_ptr<MapData>& record, std::string& gridText,
                std::string& compressedData);

  // Authoring aids, not used in play.
  bool SceneToStr();
  bool TestToStr();
  bool StrToMap(Tilemap& tilemap, std::string_view compressedStr);

  void OnUnknowTileType();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The record the current levelType and mapIndex select, or null.
  std::shared_ptr<MapData> SelectRecord() const;

  // Built from the catalogue by Init and given to `scene` and `test`.
  std::shared_ptr<const TileSet> tileSet_;
};

}  // namespace leapgrid
