// GetOnlinePlayerCount: registers this installation as online with the
// statistics server, at the rhythm the server dictates, and reads back how
// many players are online. Nothing here is shown to the player; failures are
// logged and raised as onGetDataError.
//
// It first asks for the refresh period (again every 60 s of game time until
// it gets one), then registers and counts every 0.85 of that period of real
// time for the rest of the run. The installation id is kept in the
// preference "GetOnlinePlayerCount_PlayerId", so it stays the same on every
// later start.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/core/single_instance.h"

namespace leapgrid {

class HttpClient;
class PreferenceStore;

class GetOnlinePlayerCount : public SingleInstance<GetOnlinePlayerCount> {
 public:
  GetOnlinePlayerCount();

  int32_t onlinePlayerCount = 0;
  std::string appId;
  std::string playerId;
  std::string url;
  int32_t refreshSeconds = 0;
  Event<> onGetData;
  Event<> onGetDataError;
  bool isTest = false;
  std::string testUrl;

  // The transport; the engine's attached client when none is set before Start.
  HttpClient* http = nullptr;
  // Where the installation id is kept; the shared store when none is set.
  PreferenceStore* preferences = nullptr;

  // Stops both routines.
  void Stop();

  static constexpr const char* kPlayerIdKey = "GetOnlinePlayerCount_PlayerId";
  static constexpr float kRetrySeconds = 60.0f;

 protected:
  void Start() override;

 private:
  Routine RefreshTime();
  Routine Count();

  RoutineHandle refreshRoutine_;
  RoutineHandle countRoutine_;
};

}  // namespace leapgrid
