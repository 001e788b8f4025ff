// The level server operations that play and the UI shell report to.
//
// Game control and the UI manager talk to this interface (it sits with the
// lower of the two); the main scene plugs in the level server client
// (server/server_request.h), tests a recording double. Every operation takes
// the three optional handlers of a level-server request (data, no data,
// error), each given the answer's payload text; at most one runs. Reports from
// play are fire-and-forget: their failures are only logged.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace leapgrid {

struct ServerHandlers {
  std::function<void(const std::string& payload)> onData;
  std::function<void(const std::string& payload)> onNoData;
  std::function<void(const std::string& payload)> onError;
};

class LevelServerPort {
 public:
  virtual ~LevelServerPort() = default;
  // "add_level_play": one play of a server level, reported once per install.
  virtual void AddLevelPlay(int32_t levelId, ServerHandlers handlers) = 0;
  // "add_level_pass": the first clear of a server level on this install.
  virtual void AddLevelPass(int32_t levelId, ServerHandlers handlers) = 0;
  // "add_recordfail": change is +1 for a replay that failed here, -1 when a
  // later replay on this install played to the end.
  virtual void AddRecordFail(int32_t levelId, int32_t change, ServerHandlers handlers) = 0;
  // "set_player_passed_level_count": the player's total of cleared levels.
  virtual void SetPlayerPassedLevelCount(int32_t count, ServerHandlers handlers) = 0;
  // "change_name": the player's display name.
  virtual void ChangeName(const std::string& playerId, const std::string& name, ServerHandlers handlers) = 0;
  // "add_like_new": change the player's vote on a level by `change`.
  virtual void AddLike(const std::string& levelId, int32_t change, ServerHandlers handlers) = 0;
};

// No level server: every request is logged and fails at once with no text,
// the way a transport failure does.
class NullLevelServer final : public LevelServerPort {
 public:
  void AddLevelPlay(int32_t levelId, ServerHandlers handlers) override;
  void AddLevelPass(int32_t levelId, ServerHandlers handlers) override;
  void AddRecordFail(int32_t levelId, int32_t change, ServerHandlers handlers) override;
  void SetPlayerPassedLevelCount(int32_t count, ServerHandlers handlers) override;
  void ChangeName(const std::string& playerId, const std::string& name, ServerHandlers handlers) override;
  void AddLike(const std::string& levelId, int32_t change, ServerHandlers handlers) override;

  // The shared instance the managers start with.
  static NullLevelServer& Shared();
};

}  // namespace leapgrid
