// One of the player's own levels, an element of "CreatorLevelData".
#pragma once

#include <memory>

#include "data/record_json.h"
#include "level/map_data.h"

namespace leapgrid {

struct CreatorLevelData {
  // Cleared in this version; cleared again when saved with changes.
  bool isPassed = false;
  bool isBirthPointReady = false;
  bool isWinPointReady = false;
  // The title changed since the last upload.
  bool isChangeName = false;
  // Changed since the last upload; cleared by a successful upload.
  bool isChanged = true;
  // The level; its levelId holds the server id after the first upload.
  std::shared_ptr<MapData> mapData;
};

void to_json(Json& json, const CreatorLevelData& data);
void from_json(const Json& json, CreatorLevelData& data);

// Lists of shared levels, as JSON arrays of level objects (null for none).
Json MapDataListToJson(const std::vector<std::shared_ptr<MapData>>& list);
std::vector<std::shared_ptr<MapData>> MapDataListFromJson(const Json& json);

}  // namespace leapgrid
