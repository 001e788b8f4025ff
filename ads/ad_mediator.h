// AdMediator: the game's only contact with the ad network. It starts the
// network for the build's channel, keeps a rewarded video preloaded, loads and
// shows the bottom banner on tall screens, and turns the network's callbacks
// into the game's reactions: pause and silence while a video plays, the
// current request's reward (OnReward, set by AdsManager), the next preload.
//
// On the "Google" channel only the network's reward event pays; elsewhere the
// closing of the video pays when it reports the reward or when
// OverrideGameData.isEasyReward is set.
#pragma once

#include <functional>
#include <string>

#include "platform/core/routine.h"
#include "platform/core/single_instance.h"

namespace leapgrid {

class AdNetwork;

class AdMediator : public SingleInstance<AdMediator> {
 public:
  // Deployment settings of the build's channel (set at Start).
  static inline std::string appId;
  static inline std::string appKey;  // never logged
  static inline std::string mPlacementId_rewardvideo_all;
  static inline std::string mPlacementId_interstitial_all;
  static inline std::string mPlacementId_banner_all;

  std::function<void()> OnReward;
  bool isShowBanner = true;
  bool isCheckAspectRatio = true;
  static inline bool hasInited = false;
  static inline bool isIniting = false;
  bool hasLoadBanner = false;
  bool hasShowBanner = false;

  // The network driven; none: nothing is loaded or shown.
  AdNetwork* network = nullptr;

  void Init();
  void LoadAds();
  void loadRewardVideo();
  // Shows a ready video (true), or starts loading one and shows nothing.
  bool showRewardVideo();
  void loadBannerAd();
  void showBannerAd();
  void LoadBannerDelay();
  void reshowBannerAd();
  void removeBannerAd();
  void hideBannerAd();
  void loadInterstitialAd();
  void showInterstitialAd();
  // True on screens noticeably taller than 16:9 (or with the check off).
  bool CheckAspectRatio() const;

  // Seconds before a failed banner load is retried, and before a banner the
  // player closed comes back.
  static constexpr float kBannerRetrySeconds = 60.0f;
  static constexpr float kBannerReshowSeconds = 120.0f;
  static constexpr const char* kPauseReason = "ads";

 protected:
  void Start() override;

 private:
  bool RewardedAllowed() const;
  bool BannerAllowed() const;
  bool IsGoogle() const;
  void ChooseChannelIds();
  void OnVideoStarted();
  void OnVideoClosed();
  Routine BannerAfter(float seconds, bool reshow);

  bool rewardedListening_ = false;
  bool bannerListening_ = false;
  bool interstitialListening_ = false;
};

}  // namespace leapgrid
