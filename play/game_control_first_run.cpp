// GameControl: the first active step of the main scene: daily refill, the
// counters, the hint markers and the first-run tips.
#include <string>

#include "app/shared/game_tools.h"
#include "data/daily_rollover.h"
#include "data/game_data_manager.h"
#include "platform/base/log.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "play/game_control.h"
#include "ui/backend_port.h"
#include "ui/level_server_port.h"
#include "ui/panel_ports.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

// The "GuideTip" marker beside a button: its parent's child of that name.
GameObject* GuideTipOf(const Handle<Button>& handle) {
  // Null when the button, its parent or the marker is missing; callers then leave the marker out.
  const Button* button = handle.Get();
  if (!button) return nullptr;
  const Transform* parent = button->transform().parent();
  Transform* marker = parent ? parent->Find(UiManager::kGuideTipName) : nullptr;
  return marker ? &marker->gameObject() : nullptr;
}

// Shows the hint when the button is pressed; the marker stays until it was seen.
void WireHint(const Handle<Button>& handle, bool Guide::*seen, std::function<std::string()> hint) {
  if (GameObject* marker = GuideTipOf(handle)) marker->SetActive(!(GameDataManager::guide.*seen));
  Button* button = handle.Get();
  if (!button) return;
  // The hint is a function so that its text is built at the press, with the language and tuning
  // numbers of that moment. The marker is looked up again through the handle instead of being kept
  // as a pointer.
  button->onClick.Add([handle, seen, hint = std::move(hint)] {
    UiManager* ui = UiManager::Instance;
    if (!ui) return;
    ui->ShowTips(hint(), {}, {}, true);
    // Seen counts from the moment the tip is shown, not from its closing.
    GameDataManager::guide.*seen = true;
    GameDataManager::SaveGuide();
    if (GameObject* marker = GuideTipOf(handle)) marker->SetActive(false);
  });
}

void SetText(const Handle<Text>& handle, int32_t value) {
  if (Text* text = handle.Get()) text->SetText(std::to_string(value));
}

}  // namespace

// The refill runs before the counters are written, so they show the refilled lives. They are
// written here even when the refill adds nothing, because AddHealth leaves the text alone for
// zero.
void GameControl::Start() {
  // No level is running yet.
  isGameEnd = true;
  UiManager* ui = UiManager::Instance;
  if (ui) ui->gameSettingPanel->Init();
  DailyRefill();
  if (ui) {
    SetText(ui->healthText, GameDataManager::playerData.health);
    SetText(ui->coinText, GameDataManager::playerData.coin);
    if (Button* back = ui->defalutLevelBackButton.Get()) {
      ObjectHandle self = gameObject().handle();
      back->onClick.Add([this, self] {
        if (self.Get()) OnLevelBackButtonClick();
      });
    }
    WireHint(ui->coinButton, &Guide::coinTip, [] { return GameTools::GetTranslation("通关新的关卡将获得金币"); });
    WireHint(ui->healthButton, &Guide::healthTip, [] {
      return ReplaceSampleNumber(GameTools::GetTranslation(kHealthTip), GameDataManager::overrideGameData.origHealth);
    });
  }
  UploadPassedLevelCountCount();
  CheckFirstLevel();
  ShowFirstRunHints();
  ReportChangedName();
}

// The rollover hands over a wanted total, while AddHealth takes a difference: 12 lives and a total
// of 50 add 38, with counter text and save following from there.
void GameControl::DailyRefill() {
  // Lives below the daily level are raised to it, never lowered.
  DailyRollover(DateTime::Today(),
                [this](int32_t health) { AddHealth(health - GameDataManager::playerData.health); });
}

// Both tips can open in the same step, and the one shown last lies on top, so the role tip is read
// first. Each flag is set when its tip is closed, so a tip left open comes back at the next start.
void GameControl::ShowFirstRunHints() {
  UiManager* ui = UiManager::Instance;
  if (!ui) return;
  Guide& guide = GameDataManager::guide;
  const PlayerData& playerData = GameDataManager::playerData;
  // A missing email and an empty one both count as none.
  const bool hasEmail = playerData.email.has_value() && !playerData.email->empty();
  if (GameDataManager::overrideGameData.isShowAddPasswordTip && !guide.firstSetLoginTip && !hasEmail) {
    ui->ShowTips(GameTools::GetTranslation("现在可以设置账号密码了"), {}, [] {
      GameDataManager::guide.firstSetLoginTip = true;
      GameDataManager::SaveGuide();
    });
  }
  if (!guide.roleTip) {
    ui->ShowTips(GameTools::GetTranslation("可以在商店切换角色"), {}, [] {
      GameDataManager::guide.roleTip = true;
      GameDataManager::SaveGuide();
    });
  }
}

// Sends the name once the player has uploaded a level or played longer than
// kNameReportPlaySeconds. A changePlayerName other than 0 marks it as done.
void GameControl::ReportChangedName() {
  const PlayerData& playerData = GameDataManager::playerData;
  const bool hasUploaded = playerData.uploadLevelCount > 0 || !playerData.uploadLevels.empty();
  const bool playedLong = GameDataManager::gameDateTime.totalPlayTime > kNameReportPlaySeconds;
  if ((!hasUploaded && !playedLong) || GameDataManager::appData.changePlayerName != 0) return;
  const std::string name = playerData.playerName.value_or("");
  ObjectHandle self = gameObject().handle();
  levelServer->ChangeName(playerData.playerId.value_or(""), name,
                          ServerHandlers{[this, self](const std::string&) {
                                           // Set only on success, so a failed request is repeated
                                           // at the next start. The app data is static and is
                                           // written even if this object is gone; only the
                                           // cloudManager call needs the handle test.
                                           GameDataManager::appData.changePlayerName = 1;
                                           GameDataManager::SaveAppData();
                                           if (self.Get()) cloudManager->ChangeShowName(false);
                                         },
                                         {}, {}});
}

}  // namespace leapgrid
