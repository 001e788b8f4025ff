// The ad network the game's ad mediator drives: rewarded videos kept
// preloaded per placement, a bottom banner and interstitials, reported
// through callbacks. Implementations call every callback on the main thread
// from the frame loop, never from inside the call that caused it, so a
// callback may call the network again.
#pragma once

#include <functional>
#include <string>

namespace leapgrid {

class AdNetwork {
 public:
  struct RewardedCallbacks {
    std::function<void(const std::string& placement)> onLoaded;
    std::function<void(const std::string& placement, const std::string& error)> onLoadFailed;
    std::function<void(const std::string& placement)> onPlayStarted;
    // `rewarded`: the viewer earned the reward before closing.
    std::function<void(const std::string& placement, bool rewarded)> onPlayClosed;
    std::function<void(const std::string& placement)> onReward;
  };
  struct BannerCallbacks {
    std::function<void(const std::string& placement)> onLoaded;
    std::function<void(const std::string& placement, const std::string& error)> onLoadFailed;
    std::function<void(const std::string& placement)> onShown;
    // The player pressed the banner's close button.
    std::function<void(const std::string& placement)> onClosed;
  };
  struct InterstitialCallbacks {
    std::function<void(const std::string& placement)> onLoaded;
    std::function<void(const std::string& placement, const std::string& error)> onLoadFailed;
    std::function<void(const std::string& placement)> onStarted;
    std::function<void(const std::string& placement)> onClosed;
  };
  struct BannerSize {
    int width = 320;
    int height = 50;
  };

  virtual ~AdNetwork() = default;

  // Starts the network for the build's channel; `done` gets success or the reason.
  virtual void Initialize(const std::string& appId, const std::string& appKey, const std::string& channel,
                          std::function<void(bool ok, const std::string& error)> done) = 0;
  // Whether the player is in a region whose data-protection rules need consent,
  // whether consent was recorded, and the network's consent dialog.
  virtual void AskUserLocation(std::function<void(bool inEu)> answer) = 0;
  virtual bool HasConsentLevel() const = 0;
  virtual void ShowConsentDialog() = 0;

  virtual void SetRewardedCallbacks(RewardedCallbacks callbacks) = 0;
  virtual bool IsRewardedReady(const std::string& placement) const = 0;
  virtual void LoadRewarded(const std::string& placement) = 0;
  virtual void ShowRewarded(const std::string& placement) = 0;

  virtual void SetBannerCallbacks(BannerCallbacks callbacks) = 0;
  virtual void LoadBanner(const std::string& placement, BannerSize size) = 0;
  virtual void ShowBanner(const std::string& placement) = 0;
  virtual void HideBanner(const std::string& placement) = 0;
  virtual void RemoveBanner(const std::string& placement) = 0;

  virtual void SetInterstitialCallbacks(InterstitialCallbacks callbacks) = 0;
  virtual bool IsInterstitialReady(const std::string& placement) const = 0;
  virtual void LoadInterstitial(const std::string& placement) = 0;
  virtual void ShowInterstitial(const std::string& placement) = 0;
};

}  // namespace leapgrid
