// The ad policy, the mediator and the channel in the real main scene, with an
// ad network the test drives by hand.
#include <algorithm>

#include "ads/ad_mediator.h"
#include "ads/ads_count_down_panel.h"
#include "ads/ads_manager.h"
#include "ads/ads_test_support.h"
#include "ads/analytics_manager.h"
#include "ads/channel_manager.h"
#include "platform/audio/audio_listener.h"
#include "play/game_flow_fixture.h"

namespace leapgrid::testing {
namespace {

// Drives the real policy and mediator; the tests play the network's part by calling its stored
// callbacks themselves.
class AdsTest : public GameFlowTest {
 protected:
  // These values are static and would otherwise carry over from an earlier test. The network is
  // set reachable because an offline request skips the try counting.
  AdsTest() {
    AdsManager::adsTryCount = 0.0f;
    AdsManager::lastTryTime = 0.0f;
    AdMediator::hasInited = AdMediator::isIniting = false;
    AudioListener::volume = 1.0f;
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  }

  // The default height gives a 16:9 screen. The banner is off unless a test asks for it, which
  // keeps banner calls out of the other tests.
  void Start(int screenHeight = 1920, bool banner = false) {
    MainSceneOptions options;
    options.screenHeight = screenHeight;
    options.ads = {&network, &analytics};
    Build(options);
    GameDataManager::guide.roleTip = true;
    GameDataManager::overrideGameData.isShowBanner = banner;
    control->adPolicy = AdsManager::Instance;  // the fixture's stand-in is not wanted here
    Frame();
    // Requests in the first half second of a run count for less.
    Seconds(1.0);
  }
  // Counts payments in granted, so a test can tell an unpaid request from one paid twice.
  void Request(const std::string& type = "SkipLevel") {
    AdsManager::Instance->PlayAd([this] { ++granted; }, type);
  }
  // Needs both a visible panel and a running count, so a panel that is merely left open does not
  // pass.
  bool CountingDown() const {
    const AdsCountDownPanel* panel = AdsManager::Instance->countDownPanel.Get();
    return panel && panel->gameObject().activeInHierarchy() && panel->isCounting();
  }

  // A fixed clock lets lastPlayAdsTime be compared exactly with DateTime::Now().
  DateTime::ScopedClock now{DateTime(2026, 12, 24, 20, 0, 0, DateTimeKind::Utc)};
  ScriptedAdNetwork network;
  RecordingAnalytics analytics;
  int granted = 0;
  // A reference, not a copy, so the checks see what the policy writes.
  ApplicationData& app = GameDataManager::appData;
};

// The voucher pays through OnlyGetReward, which is why the play counter, the free-pass counter and
// the analytics all stay untouched.
TEST_F(AdsTest, AVoucherPaysWithoutCountingAnAd) {
  Start();
  app.adsVoucherCount = 1;
  Request();
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation(AdsManager::kVoucherTip));
  EXPECT_EQ(granted, 0) << "the reward waits for the tip to close";
  ASSERT_TRUE(AnswerTip("Close"));
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(app.adsVoucherCount, 0);
  EXPECT_EQ(app.adsSkipFlag, 0);
  EXPECT_EQ(app.adsPlayCount, 0);
  EXPECT_TRUE(analytics.events.empty());
}

TEST_F(AdsTest, SwitchedOffAdsPayAtOnceAndEverySixthIsAFreePass) {
  Start();
  GameDataManager::overrideGameData.isShowRewardAds = false;
  // No waiting is needed between these requests: switched-off ads pay before the try counting is
  // reached. The free-pass counter goes from 0 to 5.
  for (int i = 0; i < 5; ++i) Request("AddHealth");
  EXPECT_EQ(granted, 5);
  EXPECT_EQ(app.adsPlayCount, 5);
  EXPECT_EQ(app.todayAdsPlayCountDic["AddHealth"], 5);
  EXPECT_EQ(app.adsSkipFlag, 5);
  EXPECT_EQ(GameDataManager::gameDateTime.lastPlayAdsTime, DateTime::Now());
  EXPECT_EQ(analytics.events.size(), 5u);
  EXPECT_EQ(analytics.events.back(), (std::pair<std::string, std::string>{"Ads", "AddHealth"}));

  // The flag now stands at 5, above the tuning's maximum, and the free pass is checked before the
  // switched-off ads, so this request takes it.
  Request("AddHealth");
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation(AdsManager::kFreePassTip));
  ASSERT_TRUE(AnswerTip("Close"));
  EXPECT_EQ(granted, 6);
  EXPECT_EQ(app.adsSkipFlag, 0);
  EXPECT_EQ(app.skipAdsCount, 1);
  EXPECT_EQ(app.todaySkipAdsCount, 1);
  EXPECT_EQ(app.adsPlayCount, 5) << "a free pass is not a played ad";
  EXPECT_EQ(analytics.events.size(), 5u);
}

TEST_F(AdsTest, AtTheDailyLimitTheThirdTryOpensTheCountDownThatPays) {
  Start();
  app.todayAdsPlayCount = 30;
  // A video is ready on purpose, so the missing ShowRewarded call below can come from the daily
  // limit alone.
  network.rewardedReady = true;
  Request();
  EXPECT_FALSE(CountingDown());
  EXPECT_EQ(TopTipText(), "广告加载中，请稍后再试") << "the player learns to try again, in their language";
  // A full second between requests makes each count as a whole try: 1, 2, then 3.
  Seconds(1.0);
  Request();
  EXPECT_FALSE(CountingDown());
  Seconds(1.0);
  Request();
  ASSERT_TRUE(CountingDown());
  EXPECT_EQ(network.Count("ShowRewarded"), 0) << "no video beyond the daily limit";
  // Stops just short of the 30 seconds to show that nothing is paid early; the next second takes
  // the total to 30.5.
  Seconds(29.5);
  EXPECT_EQ(granted, 0);
  Seconds(1.0);
  EXPECT_EQ(granted, 1);
  EXPECT_FALSE(CountingDown());
  EXPECT_EQ(app.adsCountDown, 1);
  EXPECT_EQ(app.todayAdsCountDown, 1);
  // Paying goes through GetReward, which stops the count-down and so clears the tries.
  EXPECT_EQ(AdsManager::adsTryCount, 0.0f);
}

TEST_F(AdsTest, QuickRepeatedTapsCountForLess) {
  Start();
  Request();
  EXPECT_NEAR(AdsManager::adsTryCount, 1.0f, 1e-4f);
  // A gap of 0.25 seconds is worth 2 * 0.25 = 0.5 of a try, so the total becomes 1.5.
  Seconds(0.25);
  Request();
  EXPECT_NEAR(AdsManager::adsTryCount, 1.5f, 1e-3f);
}

// Offline requests are not collected as tries, so the first one opens the count-down.
TEST_F(AdsTest, OfflineTheCountDownOpensAtOnceAndGivingUpPaysNothing) {
  Start();
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  Request();
  ASSERT_TRUE(CountingDown());
  ASSERT_TRUE(Click("Canvas/AdsCountDownPanel/Box/CloseButton")) << driver.lastFailure();
  EXPECT_FALSE(CountingDown());
  // Longer than the whole count, so a routine left running after the cancel would have paid by
  // now.
  Seconds(31.0);
  EXPECT_EQ(granted, 0);
}

// Goes through three payment cases in turn: an early close with isEasyReward set, the same close
// without it, and the Google channel. The counter carries on from one case to the next.
TEST_F(AdsTest, AVideoPausesAndSilencesTheGameAndPaysWhenClosed) {
  Start();
  EXPECT_EQ(network.Count("Initialize leapgrid Test"), 1);
  EXPECT_EQ(network.Count("LoadRewarded"), 1) << "a video is preloaded once the network is up";
  network.rewardedReady = true;
  Request("Tutorial");
  ASSERT_EQ(network.Count("ShowRewarded"), 1);
  network.rewarded.onPlayStarted("rewarded_all");
  EXPECT_EQ(std::count(GameTools::PauseId.begin(), GameTools::PauseId.end(), "ads"), 1);
  EXPECT_EQ(AudioListener::volume, 0.0f);
  network.rewarded.onPlayClosed("rewarded_all", false);
  EXPECT_EQ(AudioListener::volume, 1.0f);
  EXPECT_EQ(std::count(GameTools::PauseId.begin(), GameTools::PauseId.end(), "ads"), 0);
  EXPECT_EQ(granted, 1) << "an early close pays while isEasyReward is set";
  EXPECT_EQ(analytics.events.back().second, "Tutorial");

  // With isEasyReward off and the close reporting no reward, neither condition is met and granted
  // stays at 1.
  GameDataManager::overrideGameData.isEasyReward = false;
  Request("Tutorial");
  network.rewarded.onPlayStarted("rewarded_all");
  network.rewarded.onPlayClosed("rewarded_all", false);
  EXPECT_EQ(granted, 1);

  // The mediator asks for the channel inside each callback, so the switch works without
  // registering the callbacks again.
  ChannelManager::Instance->channel = ChannelManager::Channel::Google;
  Request("Tutorial");
  network.rewarded.onPlayStarted("rewarded_all");
  // Reports the reward as earned, yet must not pay on this channel; the reward event that follows
  // does.
  network.rewarded.onPlayClosed("rewarded_all", true);
  EXPECT_EQ(granted, 1) << "on Google only the reward event pays";
  network.rewarded.onReward("rewarded_all");
  EXPECT_EQ(granted, 2);
}

// Banners are switched on here, so the screen's shape is what prevents the load: the spare room is
// 0 pixels, not above 100.
TEST_F(AdsTest, NoBannerOnA16By9Screen) {
  Start(1920, true);
  EXPECT_EQ(network.Count("LoadBanner"), 0);
}

// A height of 2400 leaves 240 spare pixels above and below a 16:9 picture, well over the 100
// required.
TEST_F(AdsTest, TheBannerOfATallScreenReshowsTwoMinutesAfterThePlayerClosesIt) {
  Start(2400, true);
  ASSERT_EQ(network.Count("LoadBanner"), 1);
  network.banner.onLoaded("banner_all");
  network.banner.onShown("banner_all");
  EXPECT_EQ(network.Count("ShowBanner"), 1);
  network.banner.onClosed("banner_all");
  // Checks both sides of the 120-second wait: nothing at 119, shown again by 120.5. The banner
  // counts as loaded still, so ShowBanner follows directly.
  Seconds(119.0);
  EXPECT_EQ(network.Count("ShowBanner"), 1);
  Seconds(1.5);
  EXPECT_EQ(network.Count("ShowBanner"), 2);
}

TEST_F(AdsTest, TheChannelIsSavedAndNamedAndDrivesChannelActions) {
  Start();
  EXPECT_EQ(app.channel, "Test");
  EXPECT_EQ(analytics.started, AnalyticsManager::appkey + "/Test");
  EXPECT_EQ(ChannelManager::ChannelName(ChannelManager::Channel::_4399), "_4399");

  int fired = 0;
  ChannelAction& action = engine.scene().CreateGameObject("ChannelAction").AddComponent<ChannelAction>();
  action.channelActionItems.resize(2);
  action.channelActionItems[0].channels = {ChannelManager::Channel::Google};
  // The two items add different amounts, so the total tells which fired: 10 for the first, 1 for
  // the second, 11 for both.
  action.channelActionItems[0].channelEvent.Add([&] { fired += 10; });
  action.channelActionItems[1].channels = {ChannelManager::Channel::Taptap, ChannelManager::Channel::Test};
  action.channelActionItems[1].channelEvent.Add([&] { fired += 1; });
  Frame();
  // The second item lists two channels but fires once, for the matching one.
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace leapgrid::testing

namespace leapgrid::testing {
namespace {

// The device is online here, so the immediate count-down comes from the missing network and not
// from the offline rule.
TEST_F(GameFlowTest, WithoutAnAdNetworkTheCountDownOpensAtTheFirstRequest) {
  Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  BuildAndStart();
  control->adPolicy = AdsManager::Instance;
  int granted = 0;
  AdsManager::Instance->PlayAd([&] { ++granted; }, "SkipLevel");
  const AdsCountDownPanel* panel = AdsManager::Instance->countDownPanel.Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isCounting());
  Seconds(30.5);
  EXPECT_EQ(granted, 1);
}

}  // namespace
}  // namespace leapgrid::testing
