// CloudManager's cloud save: the upload of the local save into the account's
// player data, the two downloads that replace it, and the periodic upload.
#include <fmt/format.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <utility>

#include "app/shared/game_tools.h"
#include "cloud/cloud_manager.h"
#include "cloud/cloud_save_package.h"
#include "data/game_data_manager.h"
#include "data/upload_game_data.h"
#include "platform/base/log.h"
#include "platform/core/time.h"
#include "play/game_control.h"
#include "ui/panel_ports.h"
#include "ui/quit_tip.h"

namespace leapgrid {

namespace {

std::map<std::string, std::string> AsMap(const BackendData& data) {
  return {data.begin(), data.end()};
}

// Reads a stored copy and puts it in place of the local save; false (and a
// log line) when it is not a package, and then nothing is changed.
bool ApplyCopy(const std::string& packedCopy) {
  UploadGameData package;
  try {
    package = cloud_save::UnpackCopy(packedCopy);
  } catch (const std::invalid_argument& error) {
    log::Error(fmt::format("Cloud save copy unreadable: {}", error.what()));
    return false;
  }
  package.SaveToFile();
  return true;
}

}  // namespace

void CloudManager::UpdateUserData(Callback onSuccess, Callback onError, bool isStopTouch) {
  if (!IsClientLoggedIn()) {
    Login();
    if (onError) onError();
    return;
  }
  const std::string slotKey = cloud_save::SlotKey(DateTime::Now());
  const auto started = std::chrono::steady_clock::now();
  UploadGameData package;
  package.GetUploadGameData();
  std::string packed = cloud_save::PackCopy(package);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  log::Info(fmt::format("UpdateUserData Json Time: \n{}", took.count()));

  BackendDataUpdate update;
  for (auto& [key, value] : cloud_save::UploadWrite(slotKey, std::move(packed))) update.emplace_back(key, value);
  if (isStopTouch) StopTouch(kUpdateUserDataReason);
  Backend().UpdateUserData(
      update,
      [this, onSuccess, isStopTouch] {
        log::Info("OnUpdateUserDataSuccess");
        if (onSuccess) onSuccess();
        if (isStopTouch) ResumeTouch(kUpdateUserDataReason);
        GameDataManager::gameDateTime.lastUploadTime = DateTime::Now();
        GameDataManager::SaveGameDateTime();
        Panel().RefreshPanel();
      },
      [onError, isStopTouch](const BackendError& error) {
        OnServiceError(error);
        if (onError) onError();
        if (isStopTouch) ResumeTouch(kUpdateUserDataReason);
      });
}

void CloudManager::GetLastGameData(const std::string& email, Callback onSuccess, Callback onError) {
  if (!IsClientLoggedIn()) {
    Login();
    if (onError) onError();
    log::Error("未登录");
    return;
  }
  StopTouch(kGetLastGameDataReason);
  Backend().GetUserData(
      {},
      [email, onSuccess, onError](const BackendData& data) {
        const cloud_save::LastCopy last = cloud_save::FindLastCopy(AsMap(data));
        bool applied = false;
        switch (last.kind) {
          case cloud_save::LastCopy::Kind::NeverUploaded:
            // A fresh start on the account signed in to.
            GameDataManager::ResetToFirstGame();
            GameDataManager::playerData.email = email;
            GameDataManager::SavePlayerData();
            GameDataManager::SaveCacheToFile();
            applied = true;
            break;
          case cloud_save::LastCopy::Kind::Missing:
            // Reported as a failure: staying signed in to this account with
            // the save of the one left would upload that save here.
            log::Error(fmt::format("GetLastGameData: \"Last\" names the missing copy \"{}\"", last.slotKey));
            break;
          case cloud_save::LastCopy::Kind::Found:
            applied = ApplyCopy(last.packedCopy);
            break;
        }
        if (applied) {
          if (onSuccess) onSuccess();
        } else if (onError) {
          onError();
        }
        ResumeTouch(kGetLastGameDataReason);
      },
      [onError](const BackendError& error) {
        OnServiceError(error);
        if (onError) onError();
        ResumeTouch(kGetLastGameDataReason);
      });
}

void CloudManager::GetServerGameData(const std::string& targetKey, Callback onSuccess) {
  if (!IsClientLoggedIn()) {
    Login();
    return;
  }
  Backend().GetUserData(
      {},
      [targetKey, onSuccess](const BackendData& data) {
        const std::optional<std::string> copy = FindBackendValue(data, targetKey);
        if (!copy) {
          log::Error(fmt::format("GetServerGameData: no copy under \"{}\"", targetKey));
          return;
        }
        if (!ApplyCopy(*copy)) return;
        if (onSuccess) onSuccess();
        ShowQuitTip(GameTools::GetTranslation("获取存档成功"));
      },
      [](const BackendError& error) { OnServiceError(error); });
}

Routine CloudManager::AutoUpdateUserData() {
  float mark = 0.0f;
  // Read once: a new remote interval applies from the next start.
  const auto interval = static_cast<float>(GameDataManager::overrideGameData.uploadDataTime);
  while (true) {
    co_await NextFrame();
    const GameControl* game = GameControl::Instance;
    const bool playing = game && !game->isGameEnd;
    const float now = time().realtimeSinceStartup();
    if (isStopAutoUpload || playing || now <= mark + interval) continue;
    // The mark moves on whatever the outcome, so a failure is retried one interval later.
    mark = now;
    UpdateUserData({}, {}, false);
  }
}

}  // namespace leapgrid
