// The level record: a grid of cell codes plus the level's server identity,
// creator, title, counters, time stamps and replay record.
//
// Level records are shared between lists, panels and play, and a won level
// takes the character's replay record object itself, so the record is held by
// shared pointer; copying a MapData therefore shares its replay record.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "level/json_fields.h"
#include "level/map_record.h"
#include "level/net_level_data.h"
#include "level/tile_grid.h"
#include "platform/base/date_time.h"

namespace leapgrid {

class MapData {
 public:
  // An empty 0 by 0 grid, creatTime now (UTC), the other times at the minimum,
  // null creator, creator id and level id, and a new empty replay record.
  MapData();

  TileGrid mapTileDatas;
  int32_t likeCount = 0;
  int32_t dislikeCount = 0;
  int32_t totalLike = 0;  // the like score shown in the ranking list
  std::optional<std::string> creator;
  std::optional<std::string> creatorId;
  std::optional<std::string> levelId;  // server id in decimal; null until uploaded
  std::string title;
  DateTime creatTime;   // UTC
  DateTime uploadTime;  // UTC
  DateTime modifyTime;  // UTC, last save in the editor
  std::shared_ptr<MapRecord> mapRecord;
  // Plays and clears the level server counted ("PlayCount", "PassCount" of its answers).
  int32_t playCount = 0;
  int32_t passCount = 0;

  // The grid text of mapTileDatas.
  std::string MapTildDatasToStr() const;
  // Replaces mapTileDatas with the grid read from a grid text. Throws
  // LevelFormatError and keeps the old grid when the text is not a grid.
  void MapTildDatasFromStr(std::string_view text);

  // "Id" is levelId read as a decimal integer (0 when absent or not a number);
  // "LevelStr" is the packed grid text; "Record" the tick text.
  NetLevelData MapDataToNetLevelData() const;
  // Takes the server's record into this one; the replay record object stays
  // and only its ticks are replaced. Throws LevelFormatError, changing nothing,
  // when "LevelStr" is not a level string; a bad "Record" only loses the ticks
  // from the bad entry on.
  void NetLevelDataToMapData(const NetLevelData& net);
};

// A level id read the strict way: optional sign and surrounding blanks
// allowed, nothing else; empty for a missing or non-numeric id.
std::optional<int32_t> ParseLevelId(const std::optional<std::string>& levelId);
// The lenient form used where a missing id counts as 0.
inline int32_t LevelIdOrZero(const std::optional<std::string>& levelId) { return ParseLevelId(levelId).value_or(0); }

// JSON by field name. A mapRecord read from JSON is a new object; a null one
// keeps the record the target had.
LEAPGRID_JSON_FIELDS(MapData, "a level record", mapTileDatas, likeCount, dislikeCount, totalLike, creator, creatorId,
                     levelId, title, creatTime, uploadTime, modifyTime, mapRecord, playCount, passCount)

}  // namespace leapgrid
