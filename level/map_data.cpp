/*
 * Converts a level between its cell grid, the grid text and the record exchanged with the server.
 * Outgoing grids become text and are then packed into the level string; incoming ones take the
 * same steps backwards.
 */
#include "level/map_data.h"

#include "level/compress_string.h"
#include "level/grid_text.h"
#include "level/int_text.h"

namespace leapgrid {

MapData::MapData() : creatTime(DateTime::UtcNow()), mapRecord(std::make_shared<MapRecord>()) {}

std::string MapData::MapTildDatasToStr() const { return WriteGridText(mapTileDatas); }

void MapData::MapTildDatasFromStr(std::string_view text) { mapTileDatas = ReadGridText(text); }

std::optional<int32_t> ParseLevelId(const std::optional<std::string>& levelId) {
  if (!levelId) return std::nullopt;
  return ParseInt32(*levelId);
}

NetLevelData MapData::MapDataToNetLevelData() const {
  NetLevelData net;
  net.Id = LevelIdOrZero(levelId);
  net.Title = title;
  net.LevelStr = CompressString::GetStringByDataset(MapTildDatasToStr());
  net.LikeCount = likeCount;
  net.DislikeCount = dislikeCount;
  net.TotalLike = totalLike;
  net.Creator = creator;
  net.CreatorId = creatorId;
  net.CreatTime = creatTime;
  net.UploadTime = uploadTime;
  net.ModifyTime = modifyTime;
  // A level without a replay record sends empty text.
  net.Record = mapRecord ? MapRecord::TickToStr(mapRecord->tick) : std::string();
  return net;
}

// playCount and passCount are not carried by this exchange and keep their values.
void MapData::NetLevelDataToMapData(const NetLevelData& net) {
  // Everything that can fail comes first, so a bad level changes nothing.
  TileGrid grid = ReadGridText(CompressString::GetDatasetByString(net.LevelStr, UnpackLimit::kLevelGrid));
  std::vector<int32_t> ticks = MapRecord::StrToTick(net.Record);

  mapTileDatas = std::move(grid);
  likeCount = net.LikeCount;
  dislikeCount = net.DislikeCount;
  totalLike = net.TotalLike;
  creator = net.Creator;
  creatorId = net.CreatorId;
  creatTime = net.CreatTime;
  uploadTime = net.UploadTime;
  modifyTime = net.ModifyTime;
  title = net.Title;
  // An absent id goes out as 0, so it comes back as the text "0" rather than null.
  levelId = std::to_string(net.Id);
  if (!mapRecord) mapRecord = std::make_shared<MapRecord>();
  // The ticks change inside the existing object, so every MapData sharing this record sees them.
  mapRecord->tick = std::move(ticks);
}

}  // namespace leapgrid
