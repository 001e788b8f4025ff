/*
 * Converts creator levels and lists of shared levels to and from JSON. A null level pointer is
 * written as JSON null and read back as a null pointer, so the other entries of a list keep their
 * positions in a round trip.
 */
#include "data/creator_level_data.h"

namespace leapgrid {

void to_json(Json& json, const CreatorLevelData& data) {
  json = Json{{"isPassed", data.isPassed},
              {"isBirthPointReady", data.isBirthPointReady},
              {"isWinPointReady", data.isWinPointReady},
              {"isChangeName", data.isChangeName},
              {"isChanged", data.isChanged},
              {"mapData", data.mapData ? Json(*data.mapData) : Json(nullptr)}};
}

void from_json(const Json& json, CreatorLevelData& data) {
  using record_json::Read;
  record_json::RequireObject(json, "CreatorLevelData");
  Read(json, "isPassed", data.isPassed);
  Read(json, "isBirthPointReady", data.isBirthPointReady);
  Read(json, "isWinPointReady", data.isWinPointReady);
  Read(json, "isChangeName", data.isChangeName);
  Read(json, "isChanged", data.isChanged);
  // A missing key leaves the current pointer alone, while an explicit null clears it. A stored
  // level is parsed into a new object, so other holders of the old pointer keep what they had.
  if (auto it = json.find("mapData"); it != json.end()) {
    data.mapData = it->is_null() ? nullptr : std::make_shared<MapData>(it->get<MapData>());
  }
}

Json MapDataListToJson(const std::vector<std::shared_ptr<MapData>>& list) {
  Json array = Json::array();
  for (const auto& level : list) array.push_back(level ? Json(*level) : Json(nullptr));
  return array;
}

std::vector<std::shared_ptr<MapData>> MapDataListFromJson(const Json& json) {
  if (!json.is_array()) throw JsonFieldError("NetMapData must be a JSON list");
  std::vector<std::shared_ptr<MapData>> list;
  list.reserve(json.size());
  for (const Json& level : json) list.push_back(level.is_null() ? nullptr : std::make_shared<MapData>(level.get<MapData>()));
  return list;
}

}  // namespace leapgrid
