/*
 * Turns the build's channel setting into a Channel value and back into a name, stores that name in
 * the app data at start, and fires the scene events listed for the current channel.
 */
#include "ads/channel_manager.h"

#include <algorithm>
#include <array>

#include "build_settings.h"
#include "data/game_data_manager.h"
#include "platform/ui/text.h"

namespace leapgrid {
namespace {

// Indexed by the Channel value, so the order must match the enum: Google is 4 in both.
constexpr std::array<const char*, 9> kChannelNames = {"Taptap",   "Haoyou", "Momoyu",    "_4399",  "Google",
                                                      "AppStore", "Test",   "Taptap_EN", "Kukupao"};

}  // namespace

std::string ChannelManager::ChannelName(Channel channel) {
  // A negative value becomes a huge index here, so it too ends up as its plain number.
  const auto index = static_cast<size_t>(channel);
  return index < kChannelNames.size() ? kChannelNames[index] : std::to_string(static_cast<int32_t>(channel));
}

ChannelManager::Channel ChannelManager::DefaultChannel() {
  const std::string setting = build::kChannel;
  for (size_t i = 0; i < kChannelNames.size(); ++i) {
    if (setting == kChannelNames[i]) return static_cast<Channel>(i);
  }
  return Channel::Test;
}

void ChannelManager::Awake() {
  SingleInstance<ChannelManager>::Awake();
  if (Text* text = channelText.Get(); text && text->text().empty()) {
    text->SetText("C_" + std::to_string(static_cast<int32_t>(channel)));
  }
}

void ChannelManager::Start() {
  GameDataManager::appData.channel = GetChannelName();
  GameDataManager::SaveAppData();
}

void ChannelAction::Start() {
  const ChannelManager* manager = ChannelManager::Instance;
  // Without a manager in the scene, the build setting decides.
  const ChannelManager::Channel current = manager ? manager->channel : ChannelManager::DefaultChannel();
  for (ChannelActionItem& item : channelActionItems) {
    if (std::find(item.channels.begin(), item.channels.end(), current) != item.channels.end()) {
      item.channelEvent.Invoke();
    }
  }
}

}  // namespace leapgrid
