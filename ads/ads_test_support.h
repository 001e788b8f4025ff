// An ad network the test drives by hand and a sink that keeps its events.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/services/ad_network.h"
#include "platform/services/analytics_sink.h"

namespace leapgrid::testing {

// Writes load, show and banner calls to `calls` as text and keeps the callbacks the code under
// test registers, so the test can fire them itself. A load or show reports nothing back; only
// Initialize and AskUserLocation answer, and they do so inside the call.
class ScriptedAdNetwork final : public AdNetwork {
 public:
  RewardedCallbacks rewarded;
  BannerCallbacks banner;
  InterstitialCallbacks interstitial;
  // Set by the test; LoadRewarded and ShowRewarded leave it as it is.
  bool rewardedReady = false;
  std::vector<std::string> calls;

  void Initialize(const std::string& appId, const std::string&, const std::string& channel,
                  std::function<void(bool, const std::string&)> done) override {
    calls.push_back("Initialize " + appId + " " + channel);
    // Succeeds before Initialize returns, so the caller's `done` code runs in the middle of its
    // own call.
    done(true, {});
  }
  void AskUserLocation(std::function<void(bool)> answer) override { answer(false); }
  bool HasConsentLevel() const override { return true; }
  void ShowConsentDialog() override { calls.push_back("ShowConsentDialog"); }
  void SetRewardedCallbacks(RewardedCallbacks callbacks) override { rewarded = std::move(callbacks); }
  bool IsRewardedReady(const std::string&) const override { return rewardedReady; }
  void LoadRewarded(const std::string& placement) override { calls.push_back("LoadRewarded " + placement); }
  void ShowRewarded(const std::string& placement) override { calls.push_back("ShowRewarded " + placement); }
  void SetBannerCallbacks(BannerCallbacks callbacks) override { banner = std::move(callbacks); }
  void LoadBanner(const std::string& placement, BannerSize) override { calls.push_back("LoadBanner " + placement); }
  void ShowBanner(const std::string& placement) override { calls.push_back("ShowBanner " + placement); }
  void HideBanner(const std::string& placement) override { calls.push_back("HideBanner " + placement); }
  void RemoveBanner(const std::string& placement) override { calls.push_back("RemoveBanner " + placement); }
  void SetInterstitialCallbacks(InterstitialCallbacks callbacks) override { interstitial = std::move(callbacks); }
  bool IsInterstitialReady(const std::string&) const override { return false; }
  void LoadInterstitial(const std::string& placement) override { calls.push_back("LoadInterstitial " + placement); }
  void ShowInterstitial(const std::string& placement) override { calls.push_back("ShowInterstitial " + placement); }

  // Counts the recorded calls that begin with `call`: "LoadRewarded" counts loads of every
  // placement, and "LoadRewarded p" would also count one for "p2".
  int Count(const std::string& call) const {
    int n = 0;
    // With a start position of 0, rfind can match only at the front, which makes it a prefix test.
    for (const std::string& c : calls) n += c.rfind(call, 0) == 0 ? 1 : 0;
    return n;
  }
};

// Keeps the last start as "key/channel" and the events as id and value pairs in the order they
// were sent.
class RecordingAnalytics final : public AnalyticsSink {
 public:
  std::string started;
  std::vector<std::pair<std::string, std::string>> events;
  void Start(const std::string& appKey, const std::string& channel) override { started = appKey + "/" + channel; }
  void SendEvent(const std::string& eventId, const std::string& value) override { events.emplace_back(eventId, value); }
};

}  // namespace leapgrid::testing
