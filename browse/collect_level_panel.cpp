/*
 * Drives one mail at a time: a click starts the send, Update polls it, and the callbacks record
 * the text and thank the player or log the failure. The pending send object doubles as the busy
 * flag.
 */
#include "browse/collect_level_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "app/shared/email_send.h"
#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/input_field.h"
#include "ui/translated_tip.h"

namespace leapgrid {

// Defined here because the header only forward-declares EmailSend, and unique_ptr needs the
// complete type to destroy it.
CollectLevelPanel::CollectLevelPanel() = default;
CollectLevelPanel::~CollectLevelPanel() = default;

void CollectLevelPanel::Start() {
  BindClick(sendButton, *this, &CollectLevelPanel::OnSendButtonClick);
  BindClick(closeButton, *this, [](CollectLevelPanel& p) { p.gameObject().SetActive(false); });
}

void CollectLevelPanel::Update() {
  // The callbacks run inside Poll; the send is dropped only after they have.
  if (sending_ && sending_->Poll()) {
    sending_.reset();
    // Reached after success and failure alike, so a failed mail can be tried again.
    if (Button* send = sendButton.Get()) send->SetInteractable(true);
  }
}

void CollectLevelPanel::Thank() {
  ShowTranslatedTip(kSentTip);
  gameObject().SetActive(false);
}

void CollectLevelPanel::OnSendButtonClick() {
  if (sending_) return;
  const std::string text = inputField.Get() ? inputField->text() : std::string();
  // An empty text counts as blank too, since all_of is true for an empty range. The cast matters
  // for UTF-8 bytes, which may be negative as char and are then invalid for isspace.
  const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
  if (blank || sendStr.contains(text)) {
    Thank();
    return;
  }
  const PlayerData& player = GameDataManager::playerData;
  const std::string body =
      fmt::format("玩家：{}({})\n内容：{}", player.playerName.value_or(""), player.playerId.value_or(""), text);
  const EmailData& mail = GameDataManager::appData.emailData;
  sending_ = GameTools::SendEmail(
      mail.host, mail.sender, mail.receiver, mail.password, kSubject, body,
      [this, text] {
        // Recorded only on success; otherwise a retry of a failed text would be thanked without
        // being sent.
        sendStr.insert(text);
        Thank();
      },
      [](const std::string& reason) { log::Error(fmt::format("Recommendation mail not sent: {}", reason)); });
  if (Button* send = sendButton.Get()) send->SetInteractable(false);
}

}  // namespace leapgrid
