// UiManager: set-up, the start screen's buttons and the load-error tip.
#include "ui/ui_manager.h"

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/services/localization_table.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/backend_port.h"
#include "ui/coming_soon.h"
#include "ui/game_control_port.h"
#include "ui/level_server_port.h"
#include "ui/panel_ports.h"
#include "ui/quit_tip.h"

namespace leapgrid {

namespace {

// Does nothing for a handle without a live object, so callers need no check of their own.
void SetActive(const ObjectHandle& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// Points each port at a shared default object, which lets the handlers below call through them
// without null checks. To keep that true, replace a port with another object and never with null.
// The manager does not delete what is plugged in, so that object must outlive its use here.
UiManager::UiManager()
    : chooseLevelPanel(&NullLevelBrowser::Shared()), commentPanel(&ComingSoonCommentPanel::Shared()), gameSettingPanel(&NullSettingsPanel::Shared()),
      addLevelToFavoritePanel(&ComingSoonAddToFavoritePanel::Shared()),
      chooseFavoritePanel(&NullFavoritePanel::Shared()), collectionPanel(&ComingSoonCollectionPanel::Shared()),
      accountPanel(&NullAccountPanel::Shared()),
      scenePanel(&NullScenePanel::Shared()), levelServer(&NullLevelServer::Shared()),
      cloudManager(&NullBackend::Shared()), gameControl(&NullGameControl::Shared()) {}

void UiManager::InstallLoadErrorTip() {
  // A save file that cannot be read stops the game behind a tip that quits.
  GameDataManager::showLoadErrorTip = [](const std::string& text) { ShowQuitTip(text); };
}

void UiManager::Start() {
  CreateTweens();
  BindClick(defaultLevelButton, *this, &UiManager::OnDefaultLevelButtonClick);
  BindClick(netLevelButton, *this, &UiManager::OnNetLevelButtonClick);
  BindClick(creatorLevelButton, *this, &UiManager::OnCreatorLevelButtonClick);
  BindClick(collectionButton, *this, &UiManager::OnCollectionButtonClick);
  BindClick(gameEndLikeButton, *this, &UiManager::OnGameEndLikeClick);
  BindClick(gameEndDisLikeButton, *this, &UiManager::OnGameEndDisLikeClick);
  BindClick(gameEndLikeSkipButton, *this, &UiManager::OnGameEndLikeSkipClick);
  BindClick(accountPanelButton, *this, &UiManager::OnAccountPanelButtonClick);
}

void UiManager::SetLevelNameText(const std::string& levelName) {
  if (Text* text = levelNameText.Get()) text->SetText(levelName);
}

// Every language other than Chinese gets the English artwork. The choice is made at the call, so a
// language switch needs another one.
void UiManager::ChangeTitle() {
  const bool chinese = LocalizationTable::Main().CurrentLanguage() == LocalizationTable::kChinese;
  SetActive(chineseTitle, chinese);
  SetActive(englishTitle, !chinese);
}

// Resets the selection on both sides of the switch, so neither an index into the old source nor
// one set during the change carries over to the new list.
void UiManager::SelectSource(LevelType levelType) {
  chooseLevelPanel->ResetSelectedIndex();
  gameControl->SetLevelType(levelType);
  chooseLevelPanel->ResetSelectedIndex();
}

// Called after SelectSource, so the browser opens with the chosen source already set.
void UiManager::ShowBrowser() {
  SetActive(startPanel, false);
  chooseLevelPanel->Show();
}

void UiManager::OnDefaultLevelButtonClick() {
  SelectSource(LevelType::Default);
  ShowBrowser();
  // Set and saved before CheckFirstLevel, which therefore finds the flag true even on the very
  // first press; later presses skip the save.
  if (!GameDataManager::guide.firstLevel) {
    GameDataManager::guide.firstLevel = true;
    GameDataManager::SaveGuide();
  }
  gameControl->CheckFirstLevel();
}

void UiManager::OnNetLevelButtonClick() {
  SelectSource(LevelType::Net);
  ShowBrowser();
}

void UiManager::OnCreatorLevelButtonClick() {
  SelectSource(LevelType::Creator);
  ShowBrowser();
  chooseLevelPanel->RefreshPanel();
  chooseLevelPanel->RefreshCreatorLevels();
  // The flag is set when the tip is closed, not when it opens: if the game ends with the tip still
  // up, it is shown again next time.
  if (!GameDataManager::guide.creatorTip) {
    ShowTips(GameTools::GetTranslation("每次修改完成后需手动上传"), {}, [] {
      GameDataManager::guide.creatorTip = true;
      GameDataManager::SaveGuide();
    });
  }
}

void UiManager::OnCollectionButtonClick() {
  SetActive(startPanel, false);
  collectionPanel->Show();
  collectionPanel->GetDatas();
}

// When logged in, the account panel replaces startPanelDefault and the coins bar, while startPanel
// itself is left as it is. Otherwise a login is started and a tip shown; the handler does not wait
// for the result.
void UiManager::OnAccountPanelButtonClick() {
  if (cloudManager->IsClientLoggedIn()) {
    accountPanel->Show();
    SetActive(startPanelDefault, false);
    SetActive(playerTopData, false);
    return;
  }
  cloudManager->FirstLogin();
  ShowTips(GameTools::GetTranslation("正在连接服务器"));
}

}  // namespace leapgrid
