/*
 * Serves rewarded requests with a count-down instead of a video: PlayAd hands the panel a callback
 * that closes the offer and then runs the reward. The panel is reached through a handle, so a
 * destroyed one reads as null; a request then closes the offer without a reward, and a stop does
 * nothing.
 */
#include "ads/offline_ad_policy.h"

#include <fmt/format.h>

#include "ads/ads_count_down_panel.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "play/game_control.h"
#include "ui/ui_manager.h"

namespace leapgrid {

void OfflineAdPolicy::PlayAd(std::function<void()> onCompleted, const std::string& adsType) {
  log::Info(fmt::format("No ad network: {} granted after the count-down", adsType));
  StartAdsCountDown(kWaitSeconds, [reward = std::move(onCompleted)] {
    // As a granted video: the offer closes, then the reward runs.
    if (UiManager* ui = UiManager::Instance) ui->DestroyAdsTip();
    // Calling an empty std::function throws, so a missing reward is skipped.
    if (reward) reward();
  });
}

void OfflineAdPolicy::StartAdsCountDown(float waitTime, std::function<void()> onEnd) {
  AdsCountDownPanel* panel = countDownPanel.Get();
  if (!panel) {
    // Nothing can count down: the request cannot be served.
    log::Error("No ad count-down panel: request dropped");
    if (UiManager* ui = UiManager::Instance) ui->DestroyAdsTip();
    return;
  }
  panel->StartCountDown(waitTime, std::move(onEnd));
}

void OfflineAdPolicy::StopAdsCountDown() {
  if (AdsCountDownPanel* panel = countDownPanel.Get()) {
    panel->Stop();
    panel->gameObject().SetActive(false);
  }
}

}  // namespace leapgrid
