// CloudManager's title data: the remote settings (OverrideGameData), the mail
// settings, the tutorial videos, the message panel switch and the two version
// checks, applied after each custom-id login.
#include "app/shared/game_tools.h"
#include "build_settings.h"
#include "cloud/cloud_manager.h"
#include "cloud/title_data.h"
#include "data/game_data_manager.h"
#include "platform/base/json_text.h"
#include "platform/base/log.h"
#include "platform/core/handle.h"
#include "platform/services/application.h"
#include "platform/ui/button.h"
#include "play/game_control.h"
#include "play/video_port.h"
#include "ui/quit_tip.h"
#include "ui/ui_manager.h"

namespace leapgrid {
namespace {

// A record read from the operator's JSON: defaults for every field it does not name.
template <class Record>
Record ReadRecord(const std::string& value, const char* what) {
  return ParseJsonText<Json>(value, what).get<Record>();
}

std::vector<std::string> ReadVideoList(const std::string& value) {
  const Json list = ParseJsonText<Json>(value, "the video list");
  if (list.is_null()) return {};
  return list.get<std::vector<std::string>>();
}

std::string AppVersion(const std::string& configured) {
  return configured.empty() ? std::string(Application::version()) : configured;
}

}  // namespace

void CloudManager::GetTitleData() {
  Handle<CloudManager> self(this);
  Backend().GetTitleData(
      [self](const BackendData& titleData) {
        if (titleData.empty()) {
          log::Info("没有数据");
          return;
        }
        if (CloudManager* manager = self.Get()) manager->DoTitleData(titleData);
      },
      OnServiceError);
}

void CloudManager::DoTitleData(const BackendData& titleData) {
  const BackendData applied = ApplyChannelVariants(
      titleData, channelName, [](const std::string& key) { log::Info("Channel TitleData: " + key); });
  for (const auto& [key, value] : applied) {
    if (!ApplyTitleDataKey(key, value)) return;
  }
  GameDataManager::SaveOverrideGameData();
  log::Info("获取游戏数据成功：" + std::to_string(titleData.size()));
}

bool CloudManager::ApplyTitleDataKey(const std::string& key, const std::string& value) {
  UiManager* ui = UiManager::Instance;
  try {
    if (key == "OverrideGameData") {
      GameDataManager::overrideGameData = ReadRecord<OverrideGameData>(value, "OverrideGameData");
      log::Info("获取到 OverrideGameData: " + value);
    } else if (key == "Email") {
      GameDataManager::appData.emailData = ReadRecord<EmailData>(value, "Email");
      GameDataManager::SaveAppData();
    } else if (key == "Video") {
      std::vector<std::string> videoUrls = ReadVideoList(value);
      // An empty list keeps the button as it is.
      if (!videoUrls.empty() && ui) GameTools::SetObjActive(ui->videoButton.Get(), true);
      if (GameControl* control = GameControl::Instance) control->tutorialVideo->SetVideoUrls(std::move(videoUrls));
    } else if (key == "CollectMassage") {
      if (ui) GameTools::SetObjActive(ui->collectMessagePanel.Get(), value == "true");
    } else if (key == "NewVerson" || key == "MinVerson") {
      if (value.empty()) return true;
      const std::optional<int64_t> app = VersionNumber(AppVersion(appVersion));
      const std::optional<int64_t> remote = VersionNumber(value);
      if (!app || !remote) {
        // The rest of the title data is not applied this time.
        log::Error("Title data " + key + ": \"" + value + "\" is not a version");
        return false;
      }
      if (*app >= *remote) return true;
      if (key == "NewVerson") {
        ShowTip(NewVersionTip(value), {}, true);
      } else {
        ShowQuitTip(GameTools::GetTranslation("当前游戏版本过低，请升级新版"));
      }
    }
  } catch (const std::exception& error) {
    // A value that cannot be read leaves its setting as it was.
    log::Error("Title data " + key + " not applied: " + error.what());
  }
  return true;
}

}  // namespace leapgrid
