/*
 * Starts the analytics sink under the channel's name and passes ad events on to it, dropping those
 * that come before the start.
 */
#include "ads/analytics_manager.h"

#include "ads/channel_manager.h"
#include "build_settings.h"
#include "platform/services/analytics_sink.h"

namespace leapgrid {

std::string AnalyticsManager::appkey = build::kAnalyticsKey;

void AnalyticsManager::Start() {
  if (!sink) return;
  const ChannelManager* channel = ChannelManager::Instance;
  // Without a ChannelManager, the build setting's channel is reported.
  sink->Start(appkey, channel ? channel->GetChannelName()
                              : ChannelManager::ChannelName(ChannelManager::DefaultChannel()));
  hasInit = true;
}

void AnalyticsManager::PlayAds(const std::string& id) {
  if (hasInit && sink) sink->SendEvent("Ads", id);
}

}  // namespace leapgrid
