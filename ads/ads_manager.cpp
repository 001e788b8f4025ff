/*
 * Walks a request through its possible ways of being served and does the bookkeeping for the one
 * that applies. PlayAd stores the reward and type, PlayRewardAd picks the way, and the reward is
 * then paid through OnlyGetReward, or through GetReward when it counts as a played ad. Both read
 * the stored fields, so a new request replaces an unpaid one. Tries add up across requests until
 * StopAdsCountDown clears them.
 */
#include "ads/ads_manager.h"

#include "ads/ad_mediator.h"
#include "ads/ads_count_down_panel.h"
#include "ads/analytics_manager.h"
#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services/application.h"
#include "play/game_control.h"
#include "ui/ui_manager.h"

namespace leapgrid {
namespace {

// Below this gap between two requests, a request counts for twice the gap.
constexpr float kFullTryGapSeconds = 0.5f;

}  // namespace

void AdsManager::PlayAd(Callback onCompleted, const std::string& type) {
  rewardAction = std::move(onCompleted);
  adsType = type;
  PlayRewardAd();
}

void AdsManager::PlayRewardAd() {
  ApplicationData& app = GameDataManager::appData;
  const OverrideGameData& tuning = GameDataManager::overrideGameData;
  UiManager* ui = UiManager::Instance;
  Handle<AdsManager> self(this);

  if (app.adsVoucherCount > 0) {
    auto grant = [self] {
      // The voucher is spent in the grant, not when the request is made, so it is kept until the
      // tip's callback runs.
      --GameDataManager::appData.adsVoucherCount;
      GameDataManager::SaveAppData();
      if (AdsManager* ads = self.Get()) ads->OnlyGetReward();
    };
    if (ui) {
      ui->ShowTips(GameTools::GetTranslation(kVoucherTip), {}, grant, true);
    } else {
      grant();
    }
    return;
  }
  // The comparison is strict: with a maximum of 4, five counted ads bring the flag to 5 and the
  // sixth request is free. The grant sets the flag back to 0.
  if (tuning.isAdsSkipFlag && app.adsSkipFlag > tuning.maxAdsSkipFlag) {
    auto grant = [self] {
      ApplicationData& data = GameDataManager::appData;
      data.adsSkipFlag = 0;
      ++data.skipAdsCount;
      ++data.todaySkipAdsCount;
      GameDataManager::SaveAppData();
      if (AdsManager* ads = self.Get()) ads->OnlyGetReward();
    };
    if (ui) {
      ui->ShowTips(GameTools::GetTranslation(kFreePassTip), {}, grant, true);
    } else {
      grant();
    }
    return;
  }
  if (app.isBlockRewardAds || !tuning.isShowRewardAds) {
    // Switched-off ads still count as played, so they also advance the free pass.
    GetReward();
    return;
  }
  AdMediator* mediator = AdMediator::Instance;
  bool showing = false;
  if (app.todayAdsPlayCount < tuning.maxAdsCountPerDay && mediator) {
    // Set before the video is shown, because the mediator's callbacks read OnReward when the video
    // closes or pays.
    mediator->OnReward = [self] {
      if (AdsManager* ads = self.Get()) ads->GetReward();
    };
    showing = mediator->showRewardVideo();
  }
  // Without an ad network no video can ever load: waiting for more tries
  // would only make the player ask again, so the count-down opens at once.
  const bool videosPossible = mediator && mediator->network;
  // Called even when a video is showing; the try counted here is cleared once the video starts or
  // closes.
  AdsCountDown(videosPossible, kCountDownSeconds, [self] {
    if (AdsManager* ads = self.Get()) ads->GetReward();
  });
  // Neither a video nor the count-down: close the offer (its answered buttons
  // would stay dead) so the player can ask again; the try was counted.
  const AdsCountDownPanel* panel = countDownPanel.Get();
  if (!showing && !(panel && panel->isCounting()) && ui) {
    ui->DestroyAdsTip();
    ui->ShowAutoHitTips(GameTools::GetTranslation(kNoVideoTip), kNoVideoTipSeconds);
  }
}

void AdsManager::OnlyGetReward() {
  // Stopping first drops the count-down's own callback, so the same request is not paid a second
  // time by it.
  StopAdsCountDown();
  // The reward may start the next request, which replaces rewardAction.
  Callback reward = rewardAction;
  if (reward) reward();
  if (UiManager* ui = UiManager::Instance) ui->DestroyAdsTip();
}

void AdsManager::GetReward() {
  // Copied before the reward runs, since the reward may start another request and overwrite
  // adsType.
  const std::string type = adsType;
  OnlyGetReward();
  if (AnalyticsManager* analytics = AnalyticsManager::Instance) analytics->PlayAds(type);
  ApplicationData& app = GameDataManager::appData;
  ++app.adsSkipFlag;
  ++app.adsPlayCount;
  ++app.todayAdsPlayCount;
  // A type seen for the first time starts from 0, so no placement needs to be registered.
  ++app.adsPlayCountDic[type];
  ++app.todayAdsPlayCountDic[type];
  GameDataManager::SaveAppData();
  GameDataManager::gameDateTime.lastPlayAdsTime = DateTime::Now();
  GameDataManager::SaveGameDateTime();
}

void AdsManager::AdsCountDown(bool isTry, float waitTime, Callback onEnd) {
  if (isTry && Application::internetReachability() != NetworkReachability::NotReachable) {
    const float now = time().realtimeSinceStartup();
    const float sinceLast = now - lastTryTime;
    // Two requests 0.25 seconds apart add 1 and then 0.5, giving 1.5. With a maximum of 3, three
    // requests at least half a second apart reach it and the third opens the count-down.
    adsTryCount += sinceLast >= kFullTryGapSeconds ? 1.0f : 2.0f * sinceLast;
    lastTryTime = now;
    if (adsTryCount < static_cast<float>(GameDataManager::overrideGameData.adsMaxTryCount)) return;
  }
  if (GameControl* game = GameControl::Instance) {
    game->StartAdsCountDown(waitTime, std::move(onEnd));
  } else {
    // Without game control the panel is opened directly.
    ShowAdsCountDownPanel(waitTime, std::move(onEnd));
  }
}

void AdsManager::StopAdsCountDown() {
  adsTryCount = 0.0f;
  if (GameControl* game = GameControl::Instance) {
    game->StopAdsCountDown();
  } else {
    HideAdsCountDownPanel();
  }
}

void AdsManager::ShowAdsCountDownPanel(float waitTime, Callback onEnd) {
  AdsCountDownPanel* panel = countDownPanel.Get();
  if (!panel) return;
  panel->gameObject().SetActive(true);
  panel->StartCountDown(waitTime, std::move(onEnd));
}

void AdsManager::HideAdsCountDownPanel() {
  AdsCountDownPanel* panel = countDownPanel.Get();
  if (!panel) return;
  // Stop also clears a count that has finished but not yet been paid in Update, so hiding the
  // panel pays nothing.
  panel->Stop();
  panel->gameObject().SetActive(false);
}

}  // namespace leapgrid
