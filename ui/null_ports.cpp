// The null objects behind the UI manager's seams to the panels and services
// of later modules (level server, backend).
#include <fmt/format.h>

#include "platform/base/log.h"
#include "ui/backend_port.h"
#include "ui/level_server_port.h"
#include "ui/panel_ports.h"

namespace leapgrid {

namespace {

// Runs onError before the request call returns, so a caller must be ready for its handler to run
// inside its own call. The payload is an empty string, and onData and onNoData are left alone.
void Fail(const ServerHandlers& handlers, std::string_view operation) {
  log::Info(fmt::format("No level server: {} not sent", operation));
  // Calling an empty std::function throws, so a report sent without handlers depends on this
  // check.
  if (handlers.onError) handlers.onError(std::string());
}

}  // namespace

void NullLevelServer::AddLevelPlay(int32_t levelId, ServerHandlers handlers) {
  (void)levelId;
  Fail(handlers, "add_level_play");
}

void NullLevelServer::AddLevelPass(int32_t levelId, ServerHandlers handlers) {
  (void)levelId;
  Fail(handlers, "add_level_pass");
}

// Nothing is queued for a later server: a change of -1 is dropped just as +1 is.
void NullLevelServer::AddRecordFail(int32_t levelId, int32_t change, ServerHandlers handlers) {
  (void)levelId;
  (void)change;
  Fail(handlers, "add_recordfail");
}

void NullLevelServer::SetPlayerPassedLevelCount(int32_t count, ServerHandlers handlers) {
  (void)count;
  Fail(handlers, "set_player_passed_level_count");
}

void NullLevelServer::ChangeName(const std::string& playerId, const std::string& name, ServerHandlers handlers) {
  (void)playerId;
  (void)name;
  Fail(handlers, "change_name");
}

void NullLevelServer::AddLike(const std::string& levelId, int32_t change, ServerHandlers handlers) {
  (void)levelId;
  (void)change;
  Fail(handlers, "add_like_new");
}

// Built on the first call and kept until the program exits, so a reference to it stays valid while
// ports are swapped. The other Shared functions below work the same way.
NullLevelServer& NullLevelServer::Shared() {
  static NullLevelServer server;
  return server;
}

void NullBackend::ChangeShowName(bool isStopTouch) {
  (void)isStopTouch;
  log::Info("No backend: ChangeShowName not sent");
}

// Success is not reported because nothing was read, so work that must happen either way cannot
// hang on this callback.
void NullBackend::GetServerGameData(const std::string& targetKey, std::function<void()> onSuccess) {
  (void)onSuccess;
  log::Info("No backend: GetServerGameData " + targetKey + " not read");
}

void NullBackend::FirstLogin() { log::Info("No backend: FirstLogin not started"); }

NullBackend& NullBackend::Shared() {
  static NullBackend backend;
  return backend;
}

NullScenePanel& NullScenePanel::Shared() {
  static NullScenePanel panel;
  return panel;
}

// Logged as an error, unlike the other lines here, because a win is lost: no level is marked as
// passed and no next one is unlocked.
void NullLevelBrowser::PassAndUnlockLevel(int32_t passedLevel, LevelType levelType) {
  (void)levelType;
  log::Error(fmt::format("No level browser: the pass of level {} is not recorded", passedLevel));
}

NullLevelBrowser& NullLevelBrowser::Shared() {
  static NullLevelBrowser browser;
  return browser;
}

NullFavoritePanel& NullFavoritePanel::Shared() {
  static NullFavoritePanel panel;
  return panel;
}

NullCollectionPanel& NullCollectionPanel::Shared() {
  static NullCollectionPanel panel;
  return panel;
}

NullSettingsPanel& NullSettingsPanel::Shared() {
  static NullSettingsPanel panel;
  return panel;
}

NullAccountPanel& NullAccountPanel::Shared() {
  static NullAccountPanel panel;
  return panel;
}

}  // namespace leapgrid
