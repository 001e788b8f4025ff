#include "browse/collect_level_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "app/shared/game_tools.h"
#include "app/shared/smtp_mail.h"
#include "data/game_data_manager.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "ui/ui_manager.h"

namespace leapgrid {

void CollectLevelPanel::SendWithStoredSettings(const std::string& subject, const std::string& body) {
  const EmailData& mail = GameDataManager::appData.emailData;
  GameTools::SendEmail(mail.host, mail.sender, mail.receiver, mail.password, subject, body);
}

void CollectLevelPanel::Start() {
  ObjectHandle self = gameObject().handle();
  if (Button* send = sendButton.Get()) send->onClick.Add([self] {
    if (GameObject* o = self.Get()) o->GetComponent<CollectLevelPanel>()->OnSendButtonClick();
  });
  if (Button* close = closeButton.Get()) close->onClick.Add([self] {
    if (GameObject* o = self.Get()) o->SetActive(false);
  });
}

void CollectLevelPanel::OnSendButtonClick() {
  const std::string text = inputField.Get() ? inputField->text() : std::string();
  const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
  const auto thank = [this] {
    if (UiManager* ui = UiManager::Instance) ui->ShowTips(GameTools::GetTranslation(kSentTip));
    gameObject().SetActive(false);
  };
  if (blank || sendStr.contains(text)) {
    thank();
    return;
  }
  const PlayerData& player = GameDataManager::playerData;
  const std::string body =
      fmt::format("玩家：{}({})\n内容：{}", player.playerName.value_or(""), player.playerId.value_or(""), text);
  try {
    sendMail(kSubject, body);
  } catch (const smtp::MailError& e) {
    log::Error(fmt::format("Recommendation mail not sent: {}", e.what()));
    return;
  }
  sendStr.insert(text);
  thank();
}

}  // namespace leapgrid
