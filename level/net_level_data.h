// The level record as the level server exchanges it. The field names are the
// JSON keys, written in declaration order (use nlohmann::ordered_json).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "level/json_fields.h"
#include "platform/base/date_time.h"

namespace leapgrid {

class NetLevelData {
 public:
  int32_t Id = 0;
  std::string Title;
  std::string LevelStr;  // the level string of the grid
  int32_t LikeCount = 0;
  int32_t DislikeCount = 0;
  int32_t TotalLike = 0;
  std::optional<std::string> Creator;
  std::optional<std::string> CreatorId;
  DateTime CreatTime;
  DateTime UploadTime;  // set by the server
  DateTime ModifyTime;
  int32_t Weight = 0;  // set by the server; the game neither sets nor reads it
  int32_t Hard = 0;    // set by the server; the game neither sets nor reads it
  std::string Record;  // the tick text of the replay, not packed
  int32_t RecordFail = 0;  // set by the server; the game neither sets nor reads it

  bool operator==(const NetLevelData&) const = default;
};

// Only the ordered form is written so that the key order cannot be lost.
LEAPGRID_JSON_ORDERED_FIELDS(NetLevelData, "a level", Id, Title, LevelStr, LikeCount, DislikeCount, TotalLike, Creator,
                             CreatorId, CreatTime, UploadTime, ModifyTime, Weight, Hard, Record, RecordFail)

}  // namespace leapgrid
