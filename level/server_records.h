// The records only the level server exchanges: ranking rows, comments and
// collections. Field names are the JSON keys; a key missing from an answer
// keeps the default.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/json_fields.h"
#include "level/map_data.h"
#include "level/net_level_data.h"
#include "platform/base/date_time.h"

namespace leapgrid {

// One row of a creator ranking; the ranking panel shows TotalLike.
struct CreatorScore {
  int32_t Id = 0;
  std::optional<std::string> CreatorId;
  std::optional<std::string> Creator;
  int32_t LevelCount = 0;
  int32_t Score = 0;
  int32_t LikeCount = 0;
  int32_t DislikeCount = 0;
  int32_t TotalLike = 0;
  DateTime ModifyTime;
};
LEAPGRID_JSON_FIELDS(CreatorScore, "a creator score", Id, CreatorId, Creator, LevelCount, Score, LikeCount,
                     DislikeCount, TotalLike, ModifyTime)

// One row of a player ranking, and the body of the passed-count upload.
struct PlayerScore {
  int32_t Id = 0;
  std::optional<std::string> PlayerId;
  std::optional<std::string> Player;
  int32_t PassedLevelCount = 0;
  int32_t PlayAdsCount = 0;
  DateTime ModifyTime;
};
LEAPGRID_JSON_FIELDS(PlayerScore, "a player score", Id, PlayerId, Player, PassedLevelCount, PlayAdsCount, ModifyTime)

// One comment on a level; Time is UTC.
struct CommentItem {
  int32_t Id = 0;
  int32_t LevelId = 0;
  std::optional<std::string> PlayerId;
  std::optional<std::string> Player;
  std::optional<std::string> Content;
  DateTime Time;
};
LEAPGRID_JSON_FIELDS(CommentItem, "a comment", Id, LevelId, PlayerId, Player, Content, Time)

// A named list of levels as the server sends it.
struct NetLevelCollection {
  std::optional<std::string> title;
  std::optional<std::string> title_EN;
  std::vector<NetLevelData> levelDatas;
};
LEAPGRID_JSON_FIELDS(NetLevelCollection, "a level collection", title, title_EN, levelDatas)

// The game's form of a collection: its levels as level records, in order.
struct Collection {
  std::optional<std::string> title;
  std::optional<std::string> title_EN;
  std::vector<std::shared_ptr<MapData>> mapDatas;

  // Throws LevelFormatError when a level's string is not a level string.
  static Collection FromNet(const NetLevelCollection& net);
};

}  // namespace leapgrid
