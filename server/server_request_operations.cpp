// The level server's operations: one endpoint and request shape each.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "data/game_data_manager.h"
#include "platform/base/log.h"
#include "server/server_request.h"

namespace leapgrid {

namespace {

// Shared by the single-id GETs. Its overload of GetData escapes the value, so an id holding "&" or
// a space still arrives as one "id" argument.
constexpr const char* kIdKey = "id";

// An empty text counts as blank, because std::all_of is true when there is nothing to test. The
// cast matters: std::isspace is undefined for a negative char, which a UTF-8 byte can be.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

// With no stored id this gives "", so the bodies built from it carry an empty string for "Id" and
// never a null.
std::string PlayerId() { return GameDataManager::playerData.playerId.value_or(""); }

}  // namespace

void ServerRequest::GetRandomLevels(ServerHandlers handlers) {
  Run(GetData("get_random_levels", std::move(handlers), true));
}

// The five level rankings differ only in the last digit of the address: 0 all time, 1 today, 2
// yesterday, 3 week, 4 month. The digit is the only thing that tells the server which period is
// wanted.
void ServerRequest::GetLevelTotalLikeRank(ServerHandlers handlers) {
  Run(GetData("get_rank_level_0", std::move(handlers), true));
}

void ServerRequest::GetLevelTodayLikeRank(ServerHandlers handlers) {
  Run(GetData("get_rank_level_1", std::move(handlers), true));
}

void ServerRequest::GetLevelYesterdayLikeRank(ServerHandlers handlers) {
  Run(GetData("get_rank_level_2", std::move(handlers), true));
}

void ServerRequest::GetLevelWeekLikeRank(ServerHandlers handlers) {
  Run(GetData("get_rank_level_3", std::move(handlers), true));
}

void ServerRequest::GetLevelMonthLikeRank(ServerHandlers handlers) {
  Run(GetData("get_rank_level_4", std::move(handlers), true));
}

// The id is only viewed, and callers may pass a temporary string, so the transport has to take
// what it needs from it before GetData returns.
void ServerRequest::GetLevelById(std::string_view levelId, ServerHandlers handlers) {
  Run(GetData(kIdKey, levelId, "get_level_by_id", std::move(handlers), true));
}

// The ids become a plain JSON array: {12, 34} is sent as [12,34]. An empty list is not filtered
// out and goes as [].
void ServerRequest::GetLevelsByIds(const std::vector<int32_t>& levelIds, ServerHandlers handlers) {
  Run(PostData(levelIds, "get_levels_by_ids", std::move(handlers), true));
}

void ServerRequest::GetLevelsOfCreator(std::string_view creatorId, ServerHandlers handlers, bool isStopTouch) {
  Run(GetData(kIdKey, creatorId, "get_levels_of_creator", std::move(handlers), isStopTouch));
}

void ServerRequest::AddLevel(const NetLevelData& netLevelData, ServerHandlers handlers) {
  Run(PostData(netLevelData, "set_level", std::move(handlers), true));
}

// The body is an array of two strings, id first: a change of -2 on level 12 is ["12","-2"]. A
// change of 0 returns before Run, so no handler is called and no lock is taken.
void ServerRequest::AddLike(const std::string& levelId, int32_t addCount, ServerHandlers handlers, bool isPause) {
  if (addCount == 0) return;
  log::Info("AddLike LevelId: " + levelId);
  const std::vector<std::string> body{levelId, std::to_string(addCount)};
  Run(PostData(body, "add_like_new", std::move(handlers), isPause));
}

// The id is compared as text; "0" is what AddLevelPlay makes of level 0. A dropped call runs none
// of the handlers, so a caller must not wait for one.
void ServerRequest::AddLevelPlayCount(std::string_view levelId, ServerHandlers handlers) {
  if (IsBlank(levelId) || levelId == "0") return;
  Run(GetData(kIdKey, levelId, "add_level_play", std::move(handlers)));
}

// Nothing here remembers earlier clears: each call with a positive id sends a request.
void ServerRequest::AddLevelPass(int32_t levelId, ServerHandlers handlers) {
  if (levelId <= 0) return;
  Run(GetData(kIdKey, std::to_string(levelId), "add_level_pass", std::move(handlers)));
}

// The two numbers are told apart by position only, level first. Unlike AddLike they stay numbers,
// and neither is checked: `fail` may be negative, as in [12,-1].
void ServerRequest::AddRecordFail(int32_t levelId, int32_t fail, ServerHandlers handlers) {
  const std::vector<int32_t> body{levelId, fail};
  Run(PostData(body, "add_recordfail", std::move(handlers)));
}

// Takes the ordinary path with empty handlers, so the answer is dropped. It does not set the
// transport's isGM flag.
void ServerRequest::AddRecordFailGM(int32_t levelId, int32_t fail) { AddRecordFail(levelId, fail, {}); }

void ServerRequest::GetCollections(ServerHandlers handlers) {
  Run(GetData("get_collections", std::move(handlers), true));
}

void ServerRequest::GetLevelComment(std::string_view levelId, ServerHandlers handlers) {
  Run(GetData(kIdKey, levelId, "get_comment_new", std::move(handlers), true));
}

void ServerRequest::SetLevelComment(const CommentItem& comment, ServerHandlers handlers) {
  Run(PostData(comment, "set_comment_new", std::move(handlers), true));
}

void ServerRequest::GetCreatorTotalLikeRank(ServerHandlers handlers) {
  Run(GetData("get_creator_rank_0", std::move(handlers), true));
}

void ServerRequest::GetCreatorLevelCountRank(ServerHandlers handlers) {
  Run(GetData("get_creator_rank_1", std::move(handlers), true));
}

void ServerRequest::GetCreatorScore(std::string_view creatorId, ServerHandlers handlers, bool isStopTouch) {
  Run(GetData(kIdKey, creatorId, "get_creator_score", std::move(handlers), isStopTouch));
}

void ServerRequest::GetPlayerTotalPassedLevelRank(ServerHandlers handlers) {
  Run(GetData("get_player_rank_0", std::move(handlers), true));
}

void ServerRequest::GetPlayerScore(std::string_view playerId, ServerHandlers handlers) {
  Run(GetData(kIdKey, playerId, "get_player_score", std::move(handlers), true));
}

void ServerRequest::AddPlayerTotalPassedLevelCount(int32_t count, ServerHandlers handlers) {
  if (count == 0) return;
  PlayerScore score;
  // The optional is assigned as it is, without the "" fallback of PlayerId(). Fields not set here
  // go out with their defaults.
  score.PlayerId = GameDataManager::playerData.playerId;
  score.Player = GameDataManager::playerData.playerName;
  score.PassedLevelCount = count;
  Run(PostData(score, "set_player_passed_level_count", std::move(handlers)));
}

void ServerRequest::ChangePlayerName(const std::string& playerName, ServerHandlers handlers, bool isStopTouch) {
  PostName(PlayerId(), playerName, std::move(handlers), isStopTouch);
}

void ServerRequest::PostName(const std::string& playerId, const std::string& name, ServerHandlers handlers,
                             bool isStopTouch) {
  // Each element is a pair starting with a string, which makes nlohmann build an object and not an
  // array. The ordered type keeps "Id" before "Name".
  nlohmann::ordered_json body{{"Id", playerId}, {"Name", name}};
  Run(PostJson(body.dump(), "change_name", std::move(handlers), isStopTouch));
}

void ServerRequest::AddPlayerOnline(ServerHandlers handlers) {
  nlohmann::ordered_json body{{"Id", PlayerId()}};
  Run(PostJson(body.dump(), "add_player_online_new", std::move(handlers)));
}

void ServerRequest::GetPlayerOnlineCount(ServerHandlers handlers) {
  Run(GetData("get_player_online_count", std::move(handlers)));
}

void ServerRequest::GetTime(ServerHandlers handlers) { Run(GetData("get_time", std::move(handlers))); }

// --- Play's seam ---------------------------------------------------------------

void ServerRequest::AddLevelPlay(int32_t levelId, ServerHandlers handlers) {
  AddLevelPlayCount(std::to_string(levelId), std::move(handlers));
}

void ServerRequest::SetPlayerPassedLevelCount(int32_t count, ServerHandlers handlers) {
  AddPlayerTotalPassedLevelCount(count, std::move(handlers));
}

void ServerRequest::ChangeName(const std::string& playerId, const std::string& name, ServerHandlers handlers) {
  PostName(playerId, name, std::move(handlers), false);
}

void ServerRequest::AddLike(const std::string& levelId, int32_t change, ServerHandlers handlers) {
  // The trailing false selects the four-argument overload. Without it this call would resolve to
  // itself and recurse without end.
  AddLike(levelId, change, std::move(handlers), false);
}

}  // namespace leapgrid
