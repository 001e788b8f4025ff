// The level server's limits: list lengths, text lengths, the per-creator
// level cap and the per-player write throttles. services/README.md explains
// each choice.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/common/throttle.h"

namespace leapgrid::services::levels {

// Levels in one answer of "get_random_levels".
inline constexpr int kRandomLevels = 30;
// Rows in a ranking answer.
inline constexpr int kRankRows = 50;
// Levels of one creator, and of a weight or hard query, in one answer.
inline constexpr int kCreatorLevels = 500;
// Ids one "get_levels_by_ids" may ask for.
inline constexpr size_t kMaxIdsPerRequest = 100;
// The newest comments of a level that are answered.
inline constexpr int kCommentRows = 100;
// Players seen within this many seconds count as online (the game pings every 50 s).
inline constexpr int64_t kOnlineSeconds = 120;
// Plays a level needs before its "Hard" (0 to 10 from the pass rate) is set.
inline constexpr int64_t kHardMinPlays = 10;

// Levels one creator may hold on the server unless `serve` is told otherwise.
inline constexpr int64_t kMaxLevelsPerCreator = 100;
// A passed-level total may not exceed the newest level id plus this (the built-in levels and some slack).
inline constexpr int64_t kPassedCountSlack = 1000;

// Characters of texts.
inline constexpr size_t kMaxTitle = 40;
inline constexpr size_t kMaxName = 32;
inline constexpr size_t kMaxComment = 200;

// Writes per player.
inline constexpr ThrottleRule kUploadRule{"set_level", 20, 3600};
inline constexpr ThrottleRule kVoteRule{"add_like_new", 120, 3600};
inline constexpr ThrottleRule kCommentRule{"set_comment_new", 10, 600};
inline constexpr ThrottleRule kPlayRule{"add_level_play", 600, 3600};
inline constexpr ThrottleRule kRecordFailRule{"add_recordfail", 120, 3600};
inline constexpr ThrottleRule kScoreRule{"set_player_passed_level_count", 120, 3600};
inline constexpr ThrottleRule kNameRule{"change_name", 10, 3600};

}  // namespace leapgrid::services::levels
