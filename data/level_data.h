// Progress on one level: the values of "DefaultLevelData" (keyed by the
// built-in level's index) and "NetLevelData" (keyed by the index in the random
// list).
#pragma once

#include <cstdint>

#include "data/record_json.h"

namespace leapgrid {

struct LevelData {
  // The level may be entered.
  bool isUnLock = false;
  bool isPassed = false;
  // 1 like, -1 dislike, 0 none; mirrors the store's likeDic entry.
  int32_t like = 0;
  int32_t tryCount = 0;
  int32_t dieCount = 0;

  bool operator==(const LevelData&) const = default;
};

LEAPGRID_JSON_FIELDS(LevelData, "LevelData", isUnLock, isPassed, like, tryCount, dieCount)

}  // namespace leapgrid
