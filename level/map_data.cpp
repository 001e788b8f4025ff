#include "level/map_data.h"

#include "level/compress_string.h"
#include "level/grid_text.h"
#include "level/int_text.h"
#include "level/json_fields.h"

namespace leapgrid {

MapData::MapData() : creatTime(DateTime::UtcNow()), mapRecord(std::make_shared<MapRecord>()) {}

std::string MapData::MapTildDatasToStr() const { return WriteGridText(mapTileDatas); }

void MapData::MapTildDatasFromStr(std::string_view text) { mapTileDatas = ReadGridText(text); }

NetLevelData MapData::MapDataToNetLevelData() const {
  NetLevelData net;
  net.Id = levelId ? ParseInt32(*levelId).value_or(0) : 0;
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
  net.Record = mapRecord ? MapRecord::TickToStr(mapRecord->tick) : std::string();
  return net;
}

void MapData::NetLevelDataToMapData(const NetLevelData& net) {
  // Everything that can fail comes first, so a bad level changes nothing.
  TileGrid grid = ReadGridText(CompressString::GetDatasetByString(net.LevelStr));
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
  levelId = std::to_string(net.Id);
  if (!mapRecord) mapRecord = std::make_shared<MapRecord>();
  mapRecord->tick = std::move(ticks);
}

namespace {

template <class BasicJson>
void Write(BasicJson& j, const MapData& v) {
  j = BasicJson::object();
  json_fields::Write(j, "mapTileDatas", v.mapTileDatas);
  json_fields::Write(j, "likeCount", v.likeCount);
  json_fields::Write(j, "dislikeCount", v.dislikeCount);
  json_fields::Write(j, "totalLike", v.totalLike);
  json_fields::Write(j, "creator", v.creator);
  json_fields::Write(j, "creatorId", v.creatorId);
  json_fields::Write(j, "levelId", v.levelId);
  json_fields::Write(j, "title", v.title);
  json_fields::Write(j, "creatTime", v.creatTime);
  json_fields::Write(j, "uploadTime", v.uploadTime);
  json_fields::Write(j, "modifyTime", v.modifyTime);
  if (v.mapRecord) {
    json_fields::Write(j, "mapRecord", *v.mapRecord);
  } else {
    j["mapRecord"] = nullptr;
  }
}

template <class BasicJson>
void Read(const BasicJson& j, MapData& v) {
  json_fields::RequireObject(j, "a level record");
  MapData r = v;
  json_fields::Read(j, "mapTileDatas", r.mapTileDatas);
  json_fields::Read(j, "likeCount", r.likeCount);
  json_fields::Read(j, "dislikeCount", r.dislikeCount);
  json_fields::Read(j, "totalLike", r.totalLike);
  json_fields::Read(j, "creator", r.creator);
  json_fields::Read(j, "creatorId", r.creatorId);
  json_fields::Read(j, "levelId", r.levelId);
  json_fields::Read(j, "title", r.title);
  json_fields::Read(j, "creatTime", r.creatTime);
  json_fields::Read(j, "uploadTime", r.uploadTime);
  json_fields::Read(j, "modifyTime", r.modifyTime);
  // A record read from JSON is a new object, never the one the target held.
  const auto it = j.find("mapRecord");
  if (it != j.end() && !it->is_null()) {
    MapRecord record;
    json_fields::Read(j, "mapRecord", record);
    r.mapRecord = std::make_shared<MapRecord>(std::move(record));
  }
  v = std::move(r);
}

}  // namespace

void to_json(nlohmann::json& j, const MapData& v) { Write(j, v); }
void to_json(nlohmann::ordered_json& j, const MapData& v) { Write(j, v); }
void from_json(const nlohmann::json& j, MapData& v) { Read(j, v); }
void from_json(const nlohmann::ordered_json& j, MapData& v) { Read(j, v); }

}  // namespace leapgrid
