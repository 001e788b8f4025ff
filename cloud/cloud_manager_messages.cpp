// CloudManager's per-player messages: tips shown once and console commands
// run once, each marked done in the player's publisher data when the tip is
// closed or the command reports completion.
#include "app/shared/game_tools.h"
#include "cloud/cloud_manager.h"
#include "platform/base/date_time.h"
#include "platform/base/json_text.h"
#include "platform/base/log.h"
#include "platform/core/handle.h"

namespace leapgrid {
namespace {

// Fetches the player's records after a login, skips those already received, and shows or runs the
// rest. MarkMessageDone writes a finished record back under its own key with isRecived set, which
// is what keeps the next fetch from offering it again.
constexpr const char* kTipKey = "Tip";
constexpr const char* kCommandKey = "Command";

// A record that cannot be parsed is logged and gives nullopt, so the others are still handled.
std::optional<PublisherData> ReadMessage(const std::string& key, const std::string& value) {
  try {
    return ParseJsonText<Json>(value, "a player message").get<PublisherData>();
  } catch (const std::exception& error) {
    log::Error("Message " + key + " not read: " + error.what());
    return std::nullopt;
  }
}

}  // namespace

void CloudManager::GetUserPublisherData() {
  if (!IsClientLoggedIn()) return;
  Handle<CloudManager> self(this);
  Backend().GetUserPublisherData(
      {},
      [self](const BackendData& messages) {
        for (const auto& [key, value] : messages) {
          // The word may stand anywhere in the key, and a key with both words counts as a tip.
          const bool isTip = key.find(kTipKey) != std::string::npos;
          if (!isTip && key.find(kCommandKey) == std::string::npos) continue;
          std::optional<PublisherData> message = ReadMessage(key, value);
          if (!message || message->isRecived) continue;
          // Copies key and record, because the tip may be closed long after the fetched map is
          // gone.
          auto markDone = [self, key, done = *message] {
            if (CloudManager* manager = self.Get()) manager->MarkMessageDone(key, done);
          };
          if (isTip) {
            ShowTip(GameTools::Unescape(message->text), markDone, true, GameTools::Unescape(message->title));
          } else if (CloudManager* manager = self.Get()) {
            manager->console->RunCommand(message->text, markDone);
          }
        }
      },
      OnServiceError);
}

void CloudManager::MarkMessageDone(const std::string& key, PublisherData message) {
  // The whole record is written back, so title and text survive the marking.
  message.isRecived = true;
  message.recivedDateTime = DateTime::Now().ToString();
  Json record = message;
  Backend().UpdateUserPublisherData(
      {{key, record.dump()}}, [key] { log::Info("Message " + key + " marked done"); }, OnServiceError);
}

}  // namespace leapgrid
