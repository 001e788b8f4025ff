// AdsManager: decides how each request for a rewarded ad is served.
//
// A request (a placement name and the reward it grants) is served by the
// first rule that applies: a voucher, the periodic free pass, switched-off
// ads (the reward at once), or a rewarded video through the ad mediator —
// always backed by the count-down fallback, which opens after enough requests
// that led to no video (at once when offline or when the build has no ad
// network) and grants the reward when it runs out. The counters live in the save's ApplicationData and GameDateTime;
// the tuning in OverrideGameData.
//
// Placements: "AddHealth", "SkipLevel", "Tutorial", "CreatNew", "Buy_<kind>".
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/single_instance.h"
#include "play/ad_policy_port.h"

namespace leapgrid {

class AdsCountDownPanel;

class AdsManager : public SingleInstance<AdsManager>, public AdPolicyPort {
 public:
  using Callback = std::function<void()>;

  Callback rewardAction;
  std::string adsType;
  // Weighted count of recent requests that started no video.
  static inline float adsTryCount = 0.0f;
  // Real time of the last counted request.
  static inline float lastTryTime = 0.0f;

  // The count-down panel this manager shows for game control.
  Handle<AdsCountDownPanel> countDownPanel;

  // Stores the request, then serves it (PlayRewardAd).
  void PlayAd(Callback onCompleted, const std::string& type) override;
  void PlayRewardAd();
  // Grants through the normal path, with every counter and the analytics event.
  void GetReward();
  // Grants without counting.
  void OnlyGetReward();
  // The fallback: counts a try, and opens the count-down once enough tries
  // found no video (at the first request when offline).
  void AdsCountDown(bool isTry, float waitTime, Callback onEnd);
  // Clears the tries; game control closes the count-down and the ad offer.
  void StopAdsCountDown();

  // Game control's count-down panel (AdPolicyPort).
  void ShowAdsCountDownPanel(float waitTime, Callback onEnd) override;
  void HideAdsCountDownPanel() override;

  // The count-down length of a request that found no video.
  static constexpr float kCountDownSeconds = 30.0f;
  // Tips of the voucher and the free pass.
  static constexpr const char* kVoucherTip = "当前广告已跳过";
  static constexpr const char* kFreePassTip = "你非常幸运地跳过了本次广告";
  // A request that found no video and no count-down yet.
  static constexpr const char* kNoVideoTip = "广告加载中 请稍后再试";
  static constexpr float kNoVideoTipSeconds = 2.0f;
};

}  // namespace leapgrid
