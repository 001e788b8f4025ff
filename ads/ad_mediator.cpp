/*
 * Starts the ad network with the ids of the build's channel, then keeps ads coming through its
 * callbacks. Start chooses the ids before Init uses them; a successful start leads to LoadAds, and
 * from there a closed video triggers the next load, and a failed or closed banner a delayed
 * attempt. The load methods register their callbacks on the first call and then ask for an ad.
 * Callbacks hold a Handle and look the mediator up when they run, so one that arrives after the
 * mediator is gone leaves it alone.
 */
#include "ads/ad_mediator.h"

#include "ads/ads_manager.h"
#include "ads/channel_manager.h"
#include "app/shared/game_tools.h"
#include "build_settings.h"
#include "data/game_data_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/base/log.h"
#include "platform/base/vector.h"
#include "platform/services/ad_network.h"
#include "platform/core/camera.h"
#include "play/game_control.h"

namespace leapgrid {
namespace {

// Extra pixels above and below a 16:9 picture that make room for a banner.
constexpr float kBannerRoomPixels = 100.0f;

}  // namespace

void AdMediator::Start() {
  ChooseChannelIds();
  Init();
}

// Looks the channel up at each call, so a channel changed later counts from the next callback on.
// Without a ChannelManager the answer is false, and the closing of the video is what pays.
bool AdMediator::IsGoogle() const {
  const ChannelManager* channel = ChannelManager::Instance;
  return channel && channel->channel == ChannelManager::Channel::Google;
}

void AdMediator::ChooseChannelIds() {
  const ChannelManager* channel = ChannelManager::Instance;
  // The default channel stands in when no ChannelManager exists, so the ids are set either way.
  // The key and the interstitial placement further down do not depend on the channel.
  const ChannelManager::Channel which = channel ? channel->channel : ChannelManager::DefaultChannel();
  if (which == ChannelManager::Channel::Google) {
    appId = build::kAdAppIdGoogle;
    mPlacementId_rewardvideo_all = build::kAdRewardedPlacementGoogle;
    mPlacementId_banner_all = build::kAdBannerPlacementGoogle;
  } else if (which == ChannelManager::Channel::AppStore) {
    appId = build::kAdAppIdAppStore;
    mPlacementId_rewardvideo_all = build::kAdRewardedPlacementAppStore;
    mPlacementId_banner_all = build::kAdBannerPlacementAppStore;
  } else {
    appId = build::kAdAppId;
    mPlacementId_rewardvideo_all = build::kAdRewardedPlacement;
    mPlacementId_banner_all = build::kAdBannerPlacement;
  }
  appKey = build::kAdAppKey;
  mPlacementId_interstitial_all = build::kAdInterstitialPlacement;
}

void AdMediator::Init() {
  // The two flags are static, so a second mediator in the same process does not start the network
  // again. It then gets no LoadAds from here; its first showRewardVideo registers the callbacks
  // and loads.
  if (hasInited || isIniting || !network) return;
  isIniting = true;
  const ChannelManager* channel = ChannelManager::Instance;
  const std::string channelName =
      channel ? channel->GetChannelName() : ChannelManager::ChannelName(ChannelManager::DefaultChannel());
  Handle<AdMediator> self(this);
  network->AskUserLocation([self](bool inEu) {
    AdMediator* mediator = self.Get();
    if (mediator && mediator->network && inEu && !mediator->network->HasConsentLevel()) {
      mediator->network->ShowConsentDialog();
    }
  });
  network->Initialize(appId, appKey, channelName, [self](bool ok, const std::string& error) {
    // These are static, so they can be written even if the mediator is gone by now. A failure
    // leaves both false, which lets a later Init try again.
    isIniting = false;
    hasInited = ok;
    if (!ok) {
      log::Warning("Ad network failed to start: " + error);
      return;
    }
    if (AdMediator* mediator = self.Get()) mediator->LoadAds();
  });
}

bool AdMediator::RewardedAllowed() const {
  return !GameDataManager::appData.isBlockRewardAds && GameDataManager::overrideGameData.isShowRewardAds;
}

// Combines the player's record, the tuning and this component's own switch; one of them set
// against banners is enough to stop them.
bool AdMediator::BannerAllowed() const {
  return !GameDataManager::appData.isBlockBannerAds && GameDataManager::overrideGameData.isShowBanner && isShowBanner;
}

void AdMediator::LoadAds() {
  if (RewardedAllowed()) loadRewardVideo();
  if (BannerAllowed()) loadBannerAd();
}

void AdMediator::loadRewardVideo() {
  if (!network) return;
  // Registration happens once per mediator. The first call goes straight on to load; later calls
  // return early when a video is already waiting, so calling this often is cheap.
  if (!rewardedListening_) {
    rewardedListening_ = true;
    Handle<AdMediator> self(this);
    AdNetwork::RewardedCallbacks callbacks;
    callbacks.onLoaded = [](const std::string& placement) { log::Info("Rewarded video loaded: " + placement); };
    callbacks.onLoadFailed = [](const std::string& placement, const std::string& error) {
      log::Info("Rewarded video failed to load: " + placement + ": " + error);
    };
    callbacks.onPlayStarted = [self](const std::string&) {
      if (AdMediator* mediator = self.Get()) mediator->OnVideoStarted();
    };
    callbacks.onPlayClosed = [self](const std::string&, bool rewarded) {
      AdMediator* mediator = self.Get();
      if (!mediator) return;
      // Sound and game are restored and the next video is requested before the reward runs, so the
      // reward acts on a resumed game.
      mediator->OnVideoClosed();
      // With rewarded false and isEasyReward set, an early close still pays; with both false it
      // does not. On Google this branch is skipped and onReward pays instead, so one video is not
      // paid twice.
      if (!mediator->IsGoogle() && (GameDataManager::overrideGameData.isEasyReward || rewarded) && mediator->OnReward) {
        mediator->OnReward();
      }
      // Runs whether or not the video paid, so the tries are cleared after an unrewarded close
      // too.
      if (AdsManager* ads = AdsManager::Instance) ads->StopAdsCountDown();
    };
    callbacks.onReward = [self](const std::string&) {
      AdMediator* mediator = self.Get();
      if (mediator && mediator->IsGoogle() && mediator->OnReward) mediator->OnReward();
    };
    network->SetRewardedCallbacks(std::move(callbacks));
    log::Info("Rewarded placement: " + mPlacementId_rewardvideo_all);
  } else if (network->IsRewardedReady(mPlacementId_rewardvideo_all)) {
    return;
  }
  network->LoadRewarded(mPlacementId_rewardvideo_all);
}

bool AdMediator::showRewardVideo() {
  // Requires registered callbacks as well as a ready video: without them the game would not pause
  // and the reward would not arrive.
  if (network && rewardedListening_ && network->IsRewardedReady(mPlacementId_rewardvideo_all)) {
    network->ShowRewarded(mPlacementId_rewardvideo_all);
    return true;
  }
  loadRewardVideo();
  return false;
}

void AdMediator::OnVideoStarted() {
  GameTools::GamePause(kPauseReason);
  AudioListener::volume = 0.0f;
  // A video that has started replaces the fallback, so the count-down must not go on and pay as
  // well.
  if (AdsManager* ads = AdsManager::Instance) ads->StopAdsCountDown();
}

void AdMediator::OnVideoClosed() {
  // Volume returns to full, not to a remembered earlier value. The resume must use the same reason
  // string as the pause in OnVideoStarted.
  AudioListener::volume = 1.0f;
  GameTools::GameResume(kPauseReason);
  loadRewardVideo();
}

bool AdMediator::CheckAspectRatio() const {
  if (!isCheckAspectRatio) return true;
  // The UI camera covers the whole screen.
  Vector2 screen{1080.0f, 1920.0f};
  // Without game control or its camera the 1080 by 1920 default stays, which is exactly 16:9 and
  // therefore gets no banner.
  if (GameControl* game = GameControl::Instance) {
    if (Camera* camera = game->uiCamera.Get()) {
      screen = {static_cast<float>(camera->screenWidth()), static_cast<float>(camera->screenHeight())};
    }
  }
  // Half of the height beyond 16:9 must exceed the banner room. At 1080 by 2400 that is (2400 -
  // 1920) / 2 = 240, so true; at 1080 by 2120 it is exactly 100, so false.
  const bool tall = (screen.y - screen.x * 16.0f / 9.0f) / 2.0f > kBannerRoomPixels;
  log::Info(tall ? "全面屏" : "非全面屏");
  return tall;
}

void AdMediator::loadBannerAd() {
  if (!network || !isShowBanner || !CheckAspectRatio()) return;
  if (!bannerListening_) {
    bannerListening_ = true;
    Handle<AdMediator> self(this);
    AdNetwork::BannerCallbacks callbacks;
    callbacks.onLoaded = [self](const std::string&) {
      if (AdMediator* mediator = self.Get()) {
        // The flag stays set after the banner is closed, so the delayed reshow goes straight to
        // ShowBanner without another load.
        mediator->hasLoadBanner = true;
        mediator->showBannerAd();
      }
    };
    callbacks.onLoadFailed = [self](const std::string& placement, const std::string& error) {
      log::Info("Banner failed to load: " + placement + ": " + error);
      if (AdMediator* mediator = self.Get()) mediator->LoadBannerDelay();
    };
    callbacks.onShown = [self](const std::string&) {
      if (AdMediator* mediator = self.Get()) mediator->hasShowBanner = true;
    };
    callbacks.onClosed = [self](const std::string&) {
      if (AdMediator* mediator = self.Get()) {
        mediator->hasShowBanner = false;
        mediator->reshowBannerAd();
      }
    };
    network->SetBannerCallbacks(std::move(callbacks));
  }
  network->LoadBanner(mPlacementId_banner_all, AdNetwork::BannerSize{320, 50});
}

void AdMediator::showBannerAd() {
  // hasShowBanner follows the network's onShown and onClosed, not the ShowBanner call, and keeps a
  // visible banner from being requested again.
  if (!network || !isShowBanner || !CheckAspectRatio() || hasShowBanner) return;
  if (hasLoadBanner) {
    network->ShowBanner(mPlacementId_banner_all);
  } else {
    loadBannerAd();
  }
}

void AdMediator::LoadBannerDelay() {
  // Permission is checked here, when the wait begins. After the wait, the load or show method
  // checks isShowBanner and the screen shape again.
  if (BannerAllowed()) StartCoroutine(BannerAfter(kBannerRetrySeconds, false));
}

void AdMediator::reshowBannerAd() {
  if (BannerAllowed()) StartCoroutine(BannerAfter(kBannerReshowSeconds, true));
}

Routine AdMediator::BannerAfter(float seconds, bool reshow) {
  // Waits in real time, so a paused game does not hold the banner back.
  co_await WaitForSecondsRealtime(seconds);
  if (reshow) {
    showBannerAd();
  } else {
    loadBannerAd();
  }
}

void AdMediator::removeBannerAd() {
  if (network) network->RemoveBanner(mPlacementId_banner_all);
  // Cleared here directly, so a later showBannerAd is not turned away even if no onClosed arrives.
  hasShowBanner = false;
}

void AdMediator::hideBannerAd() {
  if (network) network->HideBanner(mPlacementId_banner_all);
}

void AdMediator::loadInterstitialAd() {
  if (!network) return;
  if (!interstitialListening_) {
    interstitialListening_ = true;
    Handle<AdMediator> self(this);
    AdNetwork::InterstitialCallbacks callbacks;
    callbacks.onStarted = [self](const std::string&) {
      if (AdMediator* mediator = self.Get()) mediator->OnVideoStarted();
    };
    callbacks.onClosed = [self](const std::string&) {
      AdMediator* mediator = self.Get();
      if (!mediator) return;
      // Does not go through OnVideoClosed, because that would request a rewarded video; here the
      // next interstitial is what has to be loaded.
      AudioListener::volume = 1.0f;
      mediator->loadInterstitialAd();
      GameTools::GameResume(kPauseReason);
      if (AdsManager* ads = AdsManager::Instance) ads->StopAdsCountDown();
    };
    network->SetInterstitialCallbacks(std::move(callbacks));
  }
  network->LoadInterstitial(mPlacementId_interstitial_all);
}

void AdMediator::showInterstitialAd() {
  if (network && network->IsInterstitialReady(mPlacementId_interstitial_all)) {
    network->ShowInterstitial(mPlacementId_interstitial_all);
  } else {
    // Nothing is shown this time; the load serves a later call. LoadAds does not preload
    // interstitials, so the first request ends here unless loadInterstitialAd ran earlier.
    loadInterstitialAd();
  }
}

}  // namespace leapgrid
