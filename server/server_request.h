// ServerRequest: the game's one client of the level server.
//
// A scene component reached through ServerRequest::Instance. Every operation
// (server_request_operations.cpp) turns into one HTTP request started as a
// routine on this component, so it never blocks the frame loop:
//
//   1. GET "{Url}/{action}[?key=value]" or POST "{Url}/{action}" whose body is
//      the JSON of the data, packed (UTF-8, gzip, Base64) and form-escaped,
//      with "Content-Type: text/json;charset=utf-8"; a 5 s time-out;
//   2. with isStopTouch the UI manager's touch lock "NetWati" is held while
//      the request is in flight;
//   3. polled every 0.1 s of real time, given up (and aborted) after 5 s;
//   4. the answer is unpacked (bounded to kMaxAnswerTextBytes), read as the
//      envelope (response.h) and exactly one handler runs: onData for type 0,
//      onNoData for 1, onError for any other digit; onError("") when the
//      transport fails or times out. Answers that cannot be unpacked or read
//      run no handler. With isGM the answer is only logged.
//
// Handlers run on the main thread; any may be empty. Requests run side by
// side with no queue and no retry. When the component first becomes active it
// starts the presence ping: "add_player_online_new" at once and then every
// 50 s, the answer (a decimal count) kept in onlineCount.
//
// It also serves play's seam to the level server (LevelServerPort), so game
// control and the UI manager report plays, replay results, the passed-level
// total, the automatic rename and the like prompt's votes through it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/compress_string.h"
#include "level/net_level_data.h"
#include "level/server_records.h"
#include "platform/core/routine.h"
#include "platform/core/single_instance.h"
#include "platform/net/web_request.h"
#include "ui/level_server_port.h"

namespace leapgrid {

class ServerRequest : public SingleInstance<ServerRequest>, public LevelServerPort {
 public:
  static constexpr const char* kTouchReason = "NetWati";
  static constexpr const char* kContentType = "text/json;charset=utf-8";
  // Every request names the player, so the server counts votes, plays and
  // limits per player rather than per address.
  static constexpr const char* kPlayerIdHeader = "Player-Id";
  static constexpr double kTimeoutSeconds = 5.0;
  static constexpr float kPollSeconds = 0.1f;
  // Polls before the routine gives up: 5 s of 0.1 s waits.
  static constexpr int kMaxPolls = 50;
  static constexpr float kPresenceSeconds = 50.0f;
  // The unpacked answer may be at most this long; a larger one is dropped
  // unread (a gzip bomb costs one bounded inflate).
  static constexpr size_t kMaxAnswerTextBytes = UnpackLimit::kServerMessage;
  // Overrides the base address for every request when set (tests, two local
  // installations against one service).
  static constexpr const char* kUrlEnvironment = "LEAPGRID_LEVEL_SERVER_URL";

  // Players online, from the last presence ping.
  int32_t onlineCount = 0;
  // Kept for the scene; nothing reads it.
  bool isDebug = false;

  // The level server's base address, without a trailing slash: the
  // environment override, else OverrideGameData.serverUrl, read for each request.
  std::string Url() const;

  // --- Transport ----------------------------------------------------------------
  using QueryArgs = std::vector<std::pair<std::string, std::string>>;

  // POST of `data` as JSON (records by field name, in declared order).
  template <class T>
  Routine PostData(const T& data, std::string action, ServerHandlers handlers, bool isStopTouch = false,
                   bool isGM = false) {
    nlohmann::ordered_json json = data;
    return PostJson(json.dump(), std::move(action), std::move(handlers), isStopTouch, isGM);
  }
  Routine PostJson(const std::string& json, std::string action, ServerHandlers handlers, bool isStopTouch = false,
                   bool isGM = false);
  Routine GetData(std::string action, ServerHandlers handlers, bool isStopTouch = false, bool isGM = false);
  // "?argKey=argValue", the value URL-escaped.
  Routine GetData(std::string argKey, std::string_view argValue, std::string action, ServerHandlers handlers,
                  bool isStopTouch = false, bool isGM = false);
  // "?k1=v1&k2=v2" in the given order, keys and values as they are.
  Routine GetData(const QueryArgs& args, std::string action, ServerHandlers handlers, bool isStopTouch = false,
                  bool isGM = false);

  // --- Operations (server_request_operations.cpp) ---------------------------
  // Payloads on success are the JSON named; "not read" answers are passed on
  // as they come.

  void GetRandomLevels(ServerHandlers handlers);                 // [NetLevelData]
  void GetLevelTotalLikeRank(ServerHandlers handlers);           // all time
  void GetLevelTodayLikeRank(ServerHandlers handlers);
  void GetLevelYesterdayLikeRank(ServerHandlers handlers);
  void GetLevelWeekLikeRank(ServerHandlers handlers);            // [NetLevelData]
  void GetLevelMonthLikeRank(ServerHandlers handlers);
  void GetLevelById(std::string_view levelId, ServerHandlers handlers);  // NetLevelData
  void GetLevelsByIds(const std::vector<int32_t>& levelIds, ServerHandlers handlers);
  void GetLevelsOfCreator(std::string_view creatorId, ServerHandlers handlers, bool isStopTouch);
  // The stored level, with its "Id" and "UploadTime".
  void AddLevel(const NetLevelData& netLevelData, ServerHandlers handlers);
  // Sends nothing for a change of 0.
  void AddLike(const std::string& levelId, int32_t addCount, ServerHandlers handlers, bool isPause);
  // Sends nothing for an empty, blank or "0" id.
  void AddLevelPlayCount(std::string_view levelId, ServerHandlers handlers);
  // Sends "add_level_pass" for the first clear of a server level on this
  // installation (an extension the level server counts clears by); nothing
  // for ids of 0 or less.
  void AddLevelPass(int32_t levelId, ServerHandlers handlers) override;
  void AddRecordFail(int32_t levelId, int32_t fail, ServerHandlers handlers) override;
  void AddRecordFailGM(int32_t levelId, int32_t fail);
  void GetCollections(ServerHandlers handlers);                  // [NetLevelCollection]
  void GetLevelComment(std::string_view levelId, ServerHandlers handlers);  // [CommentItem]
  void SetLevelComment(const CommentItem& comment, ServerHandlers handlers);  // [CommentItem]
  void GetCreatorTotalLikeRank(ServerHandlers handlers);         // [CreatorScore]
  void GetCreatorLevelCountRank(ServerHandlers handlers);
  void GetCreatorScore(std::string_view creatorId, ServerHandlers handlers, bool isStopTouch);  // CreatorScore
  void GetPlayerTotalPassedLevelRank(ServerHandlers handlers);   // [PlayerScore]
  void GetPlayerScore(std::string_view playerId, ServerHandlers handlers);  // PlayerScore
  // Sends nothing for a count of 0.
  void AddPlayerTotalPassedLevelCount(int32_t count, ServerHandlers handlers);
  // The player's own id with `playerName`.
  void ChangePlayerName(const std::string& playerName, ServerHandlers handlers, bool isStopTouch);
  void AddPlayerOnline(ServerHandlers handlers);                 // decimal count
  void GetPlayerOnlineCount(ServerHandlers handlers);
  void GetTime(ServerHandlers handlers);

  // --- LevelServerPort ---------------------------------------------------------
  void AddLevelPlay(int32_t levelId, ServerHandlers handlers) override;
  void SetPlayerPassedLevelCount(int32_t count, ServerHandlers handlers) override;
  void ChangeName(const std::string& playerId, const std::string& name, ServerHandlers handlers) override;
  // The like prompt's vote: no touch lock.
  void AddLike(const std::string& levelId, int32_t change, ServerHandlers handlers) override;

 protected:
  void Start() override;

 private:
  Routine Send(HttpRequest request, ServerHandlers handlers, bool isStopTouch, bool isGM);
  Routine PresencePing();
  // Starts a transport routine on this component.
  void Run(Routine routine);
  std::string ActionUrl(std::string_view action) const;
  void PostName(const std::string& playerId, const std::string& name, ServerHandlers handlers, bool isStopTouch);
};

}  // namespace leapgrid
