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

LEAPGRID_JSON_FIELDS(CreatorLevelData, "CreatorLevelData", isPassed, isBirthPointReady, isWinPointReady, isChangeName,
                     isChanged, mapData)

}  // namespace leapgrid
