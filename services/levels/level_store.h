// LevelStore: the level server's data and rules over the Database: levels
// and their counters, votes, plays, passes, replay failures, comments,
// collections, creator and player rankings, presence.
//
// Answers are JSON in the records' shapes (NetLevelData with the extra keys
// "PlayCount", "PassCount" and "PassRate"; CreatorScore; PlayerScore;
// CommentItem; NetLevelCollection). Every change runs in one write
// transaction together with its throttle count, so a refused change
// (WireError) leaves the store as it was.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/net_level_data.h"
#include "level/server_records.h"
#include "platform/base/date_time.h"
#include "services/levels/level_verifier.h"
#include "services/storage/database.h"

namespace leapgrid::services::levels {

using Json = nlohmann::ordered_json;

// Like rankings by the time the votes were cast (UTC).
enum class RankWindow { AllTime = 0, Today = 1, Yesterday = 2, Week = 3, Month = 4 };
// Creator rankings.
enum class CreatorRank { TotalLike = 0, LevelCount = 1 };

// Who sends a request: the key votes, plays and throttles are counted under,
// and the player id the client vouched for in its "Player-Id" header, if any.
struct Sender {
  std::string playerKey;
  std::optional<std::string> playerId;
};

class LevelStore {
 public:
  LevelStore(Database& database, int64_t maxLevelsPerCreator);

  Json RandomLevels() const;
  Json RankLevels(RankWindow window, DateTime now) const;
  std::optional<Json> LevelById(int32_t id) const;
  Json LevelsByIds(const std::vector<int32_t>& ids) const;
  Json LevelsOfCreator(const std::string& creatorId) const;
  // Levels whose "Weight" (set by the operator) or "Hard" is at least `least`, highest first.
  Json LevelsByWeight(int64_t least) const;
  Json LevelsByHard(int64_t least) const;

  // Stores a verified upload: a new level (Id 0) or a new version of the
  // sender's own level (its Id). Throws WireError: kCreatorIdVerifyFailed,
  // kMaxLevelCount, kLevelStrRepeated, kTooManyRequests.
  Json AddLevel(const NetLevelData& upload, const VerifiedLevel& verified, const Sender& sender, DateTime now);
  // Checked before the costly verification: one more upload fits the
  // sender's throttle; another level than `ownId` already has the grid.
  bool UploadAllowed(const Sender& sender, DateTime now) const;
  bool GridTaken(const std::string& gridHash, int32_t ownId) const;

  // The sender's vote moves by `change` and stays within -1..1. False: no such level.
  bool AddLike(int32_t levelId, int32_t change, const Sender& sender, DateTime now);
  // A play or a pass, counted once per player and level (a pass counts a play too).
  bool AddPlay(int32_t levelId, const Sender& sender, DateTime now);
  bool AddPass(int32_t levelId, const Sender& sender, DateTime now);
  // One failure (+1) or its correction (-1) per player and level.
  bool AddRecordFail(int32_t levelId, int32_t fail, const Sender& sender, DateTime now);

  Json Collections() const;
  // Null when there is no such level.
  std::optional<Json> Comments(int32_t levelId) const;
  std::optional<Json> AddComment(const CommentItem& comment, const Sender& sender, DateTime now);

  Json CreatorRanking(CreatorRank rank) const;
  std::optional<Json> CreatorScoreOf(const std::string& creatorId) const;
  Json PlayerRanking() const;
  std::optional<Json> PlayerScoreOf(const std::string& playerId) const;
  void SetPassedLevelCount(const PlayerScore& score, const Sender& sender, DateTime now);
  void ChangeName(const std::string& playerId, const std::string& name, const Sender& sender, DateTime now);
  // Marks the player seen and gives the number of players online.
  int64_t Presence(const std::string& playerId, DateTime now);
  int64_t OnlineCount(DateTime now) const;

 private:
  // Up to kCreatorLevels levels matching `clause` (SQL of the code, one `?` for `value`, then the limit).
  Json LevelsWhere(const std::string& clause, const Value& value) const;
  Database& database_;
  int64_t maxLevelsPerCreator_;
};

// A DateTime as whole seconds since 1970 (for throttle windows).
int64_t UnixSeconds(DateTime time);

}  // namespace leapgrid::services::levels
