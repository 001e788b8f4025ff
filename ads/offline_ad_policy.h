// OfflineAdPolicy: the ad policy of a build without an ad network. No video
// can play, so every rewarded request falls back at once to the count-down
// panel, which grants the reward after kWaitSeconds of real time (the same
// fallback a request gets when the device is offline). The panel's cancel
// button ends the request without a reward; either way the ad offer closes,
// so an offer is never left waiting for an answer that cannot come.
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "play/ad_policy_port.h"

namespace leapgrid {

class AdsCountDownPanel;

// A component of the count-down panel's object, so it lives as long as the scene.
class OfflineAdPolicy final : public Component, public AdPolicyPort {
 public:
  static constexpr float kWaitSeconds = 30.0f;

  Handle<AdsCountDownPanel> countDownPanel;

  void PlayAd(std::function<void()> onCompleted, const std::string& adsType) override;
  void StartAdsCountDown(float waitTime, std::function<void()> onEnd) override;
  // Hides the panel and forgets its reward.
  void StopAdsCountDown() override;
};

}  // namespace leapgrid
