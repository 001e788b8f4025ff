// HouseAdNetwork: the game's own ad network. Creatives come from the
// statistics server (GET <server>/Ads/Fill/<app>/<kind>): a level or a
// collection of the level server to promote, or "No Data" when it has none
// (no fill). A rewarded view covers the screen with a close button; it pays
// only once its seconds have run on the real clock (the game is paused while
// it shows), and closing it earlier closes it without reward. The banner is
// a strip along the bottom of the canvas. Pressing a creative (the strip, or
// the full-screen view's open button) hands it to `openCreative`; a
// full-screen view closes first, as its close button would.
//
// Every callback runs from the engine's frame loop (an HTTP answer, or the
// network's own update system), never inside the call that caused it. With
// the server unreachable every load fails quietly within its time-out.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/house_ad_view.h"
#include "platform/core/engine.h"
#include "platform/net/web_request.h"
#include "platform/services/ad_network.h"

namespace leapgrid {

class HouseAdNetwork final : public AdNetwork {
 public:
  struct Options {
    std::string serverUrl;  // the statistics server's base address
    std::string appId;
    double timeoutSeconds = 10.0;
    // Shows the player what a pressed creative promotes; none: pressing
    // does nothing.
    std::function<void(const HouseAdCreative&)> openCreative;
  };

  // Finds its HTTP client (HttpClient::Of) and the canvas (the UI manager's)
  // when it needs them; `engine` must outlive the network.
  HouseAdNetwork(Engine& engine, Options options);
  ~HouseAdNetwork() override;
  HouseAdNetwork(const HouseAdNetwork&) = delete;
  HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

  void Initialize(const std::string& appId, const std::string& appKey, const std::string& channel,
                  std::function<void(bool ok, const std::string& error)> done) override;
  void AskUserLocation(std::function<void(bool inEu)> answer) override;
  // House ads collect nothing about the player, so no consent is needed.
  bool HasConsentLevel() const override { return true; }
  void ShowConsentDialog() override {}

  void SetRewardedCallbacks(RewardedCallbacks callbacks) override { rewardedCallbacks_ = std::move(callbacks); }
  bool IsRewardedReady(const std::string& placement) const override;
  void LoadRewarded(const std::string& placement) override;
  void ShowRewarded(const std::string& placement) override;

  void SetBannerCallbacks(BannerCallbacks callbacks) override { bannerCallbacks_ = std::move(callbacks); }
  void LoadBanner(const std::string& placement, BannerSize size) override;
  void ShowBanner(const std::string& placement) override;
  void HideBanner(const std::string& placement) override;
  void RemoveBanner(const std::string& placement) override;

  void SetInterstitialCallbacks(InterstitialCallbacks callbacks) override {
    interstitialCallbacks_ = std::move(callbacks);
  }
  bool IsInterstitialReady(const std::string& placement) const override;
  void LoadInterstitial(const std::string& placement) override;
  void ShowInterstitial(const std::string& placement) override;

  // Whether a full-screen creative is on screen, and its seconds left.
  bool isShowingFullScreen() const { return showing_.has_value(); }
  double secondsLeft() const;

 private:
  enum class Kind { Rewarded, Banner, Interstitial };
  // One placement's creative: being fetched, or ready to show.
  struct Slot {
    WebRequestPtr request;
    std::optional<HouseAdCreative> creative;
  };
  struct Showing {
    Kind kind;
    std::string placement;
    HouseAdCreative creative;
    HouseAdView view;
    double elapsed = 0.0;
    bool rewarded = false;
  };

  using Slots = std::map<std::string, Slot>;
  Slots& SlotsOf(Kind kind);
  void Load(Kind kind, const std::string& placement,
            std::function<void(const std::string&)> onLoaded,
            std::function<void(const std::string&, const std::string&)> onLoadFailed);
  // Takes the ready creative out of its slot; nullopt when there is none.
  std::optional<HouseAdCreative> Take(Kind kind, const std::string& placement);
  void ShowFullScreen(Kind kind, const std::string& placement);
  void CloseFullScreen();
  void CloseBanner(const std::string& placement);
  void OpenCreative(const HouseAdCreative& creative);
  // Runs `callback` in the network's next update.
  void Post(std::function<void()> callback);
  void Update();

  Engine& engine_;
  Options options_;
  Engine::SystemId system_{};
  std::vector<std::function<void()>> posted_;
  RewardedCallbacks rewardedCallbacks_;
  BannerCallbacks bannerCallbacks_;
  InterstitialCallbacks interstitialCallbacks_;
  Slots rewarded_;
  Slots banners_;
  Slots interstitials_;
  std::optional<Showing> showing_;
  std::map<std::string, HouseAdView> bannerViews_;
};

}  // namespace leapgrid
