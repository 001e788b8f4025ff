// What play needs of the ad policy: a rewarded ad and the ad count-down panel.
// The ad policy comes with its own module and implements this.
#pragma once

#include <functional>
#include <string>

namespace leapgrid {

class AdPolicyPort {
 public:
  virtual ~AdPolicyPort() = default;
  // Plays a rewarded ad of kind `adsType` ("AddHealth", ...); `onCompleted`
  // runs only when the reward is earned.
  virtual void PlayAd(std::function<void()> onCompleted, const std::string& adsType) = 0;
  // Shows the count-down panel and starts it; `onEnd` runs when it reaches 0.
  virtual void ShowAdsCountDownPanel(float waitTime, std::function<void()> onEnd) = 0;
  // Hides and stops the count-down panel.
  virtual void HideAdsCountDownPanel() = 0;
};

// No ad network: an ad never plays, so no reward is ever granted.
class NullAdPolicy final : public AdPolicyPort {
 public:
  void PlayAd(std::function<void()> onCompleted, const std::string& adsType) override;
  void ShowAdsCountDownPanel(float waitTime, std::function<void()> onEnd) override;
  void HideAdsCountDownPanel() override;

  static NullAdPolicy& Shared();
};

}  // namespace leapgrid
