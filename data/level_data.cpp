/*
 * Converts one level's progress to and from a JSON object.
 */
#include "data/level_data.h"

namespace leapgrid {

void to_json(Json& json, const LevelData& data) {
  json = Json{{"isUnLock", data.isUnLock},
              {"isPassed", data.isPassed},
              {"like", data.like},
              {"tryCount", data.tryCount},
              {"dieCount", data.dieCount}};
}

// The names must match those in to_json exactly, odd capitals included, or a stored value is not
// found again.
void from_json(const Json& json, LevelData& data) {
  using record_json::Read;
  record_json::RequireObject(json, "LevelData");
  Read(json, "isUnLock", data.isUnLock);
  Read(json, "isPassed", data.isPassed);
  Read(json, "like", data.like);
  Read(json, "tryCount", data.tryCount);
  Read(json, "dieCount", data.dieCount);
}

}  // namespace leapgrid
