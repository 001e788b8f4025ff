// The house ad network against a local statistics server stand-in: fill,
// no fill and failures, and a rewarded creative in the main scene that pays
// only after its time ran.
#include "ads/house_ad_network.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ads/ad_mediator.h"
#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/loopback_test_servers.h"
#include "play/game_flow_fixture.h"

namespace leapgrid::testing {
namespace {

// The timings in the tests below rest on its 5 seconds.
constexpr const char* kCreative =
    R"({"Id":"level-3","Kind":"level","TargetId":3,"Title":"Spikes","Creator":"ann","Likes":4,"Seconds":5})";

// Serves /Ads/Fill with `answer` (status and body) and counts rewards.
struct AdServer {
  // The handlers run beside the test thread, so the values both sides touch during a test are
  // atomic. `body` is a plain string and has to be set before the first request.
  std::atomic<int> status{200};
  std::string body = kCreative;
  std::atomic<int> rewards{0};
  std::atomic<int> fills{0};
  // Declared last, so the fields its handlers use are built before it and destroyed after it.
  leapgrid::test::LoopbackHttpServer http{[this](httplib::Server& server) {
    server.Get(R"(/Ads/Fill/.*)", [this](const httplib::Request&, httplib::Response& response) {
      ++fills;
      response.status = status;
      response.set_content(body, "text/plain");
    });
    server.Get(R"(/Ads/Reward/.*)", [this](const httplib::Request&, httplib::Response& response) {
      ++rewards;
      response.set_content("OK", "text/plain");
    });
  }};
};

// Runs frames until `done` holds, letting the loopback server answer.
template <typename Done>
bool FramesUntil(const std::function<void()>& frame, Done done) {
  // Gives up after 1000 rounds, which is at least 5 seconds of sleeping.
  for (int i = 0; i < 1000 && !done(); ++i) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// Follows one rewarded load per case from the call to its single event, with a new server, engine
// and network each time. An expected error of "?" accepts whatever text the failure carries.
TEST(HouseAdNetworkTest, LoadsReportFillNoFillAndFailuresFromTheFrameLoop) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool closedPort;
    std::string error;  // empty: filled
  };
  const Case cases[] = {
      {"fill", 200, kCreative, false, ""},
      {"no fill", 200, "No Data", false, "No Fill"},
      {"server error", 500, "Error", false, "?"},
      {"not a creative", 200, R"({"Id":"x"})", false, "bad creative"},
      {"unreachable", 200, "", true, "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdServer server;
    server.status = c.status;
    server.body = c.body;
    ManualClock clock;
    Engine engine(clock);
    CurlHttpClient http;
    http.Attach(engine);
    const std::string url = c.closedPort ? "http://127.0.0.1:" + std::to_string(leapgrid::test::ClosedPort()) : server.http.Url();
    HouseAdNetwork network(engine, {url, "Leapgrid", 5.0, {}});
    std::vector<std::string> events;
    AdNetwork::RewardedCallbacks callbacks;
    callbacks.onLoaded = [&](const std::string& placement) { events.push_back("loaded " + placement); };
    callbacks.onLoadFailed = [&](const std::string& placement, const std::string& error) {
      // An unexpected error text is added to the event, as in "failed p: bad creative", so the
      // comparison below fails and shows what came instead.
      events.push_back("failed " + placement + (c.error == "?" || error == c.error ? "" : ": " + error));
    };
    network.SetRewardedCallbacks(callbacks);
    network.LoadRewarded("p");
    network.LoadRewarded("p");  // a second load while one is on its way asks nothing more
    EXPECT_TRUE(events.empty()) << "never inside the call";
    ASSERT_TRUE(FramesUntil([&] { clock.Advance(1.0 / 60.0); engine.Frame(); }, [&] { return !events.empty(); }));
    // One more frame gives a stray second callback the chance to show up in `events`.
    engine.Frame();
    EXPECT_EQ(events, std::vector<std::string>{(c.error.empty() ? "loaded p" : "failed p")});
    EXPECT_EQ(network.IsRewardedReady("p"), c.error.empty());
    if (!c.closedPort) {
      // Two loads were made but one request arrived, so the second did join the first.
      EXPECT_EQ(server.fills, 1);
    }
  }
}

// Runs the house network inside the main scene, behind the real mediator, so that showing,
// pausing, closing and paying are checked together.
class HouseAdInGameTest : public GameFlowTest {
 protected:
  void SetUp() override {
    http.Attach(engine);
    // These flags are static and would carry over from an earlier test.
    AdMediator::hasInited = false;
    AdMediator::isIniting = false;
    // Paying on any close would hide whether the creative ran its time.
    GameDataManager::overrideGameData.isEasyReward = false;
    GameDataManager::overrideGameData.isShowBanner = false;  // the banner test drives it by hand
    MainSceneOptions options;
    options.ads.network = &network;
    Build(options);
    GameDataManager::guide.roleTip = true;
    Frame();
    mediator = AdMediator::Instance;
    ASSERT_NE(mediator, nullptr);
    mediator->OnReward = [this] { ++rewards; };
  }
  void TearDown() override {
    AdMediator::hasInited = false;
    // The overrides are static too, so the defaults are put back for the tests that follow.
    GameDataManager::overrideGameData = OverrideGameData{};
    http.Detach();
  }
  // Just runs frames until a creative is ready; it starts no load itself.
  void WaitReady() {
    ASSERT_TRUE(FramesUntil([this] { Frame(); }, [this] { return network.IsRewardedReady(AdMediator::mPlacementId_rewardvideo_all); }));
  }
  bool Showing() { return driver.Find("Canvas/HouseAd") != nullptr; }

  // The server must come before `network`, whose initializer reads its address.
  AdServer server;
  CurlHttpClient http;
  std::vector<std::string> opened;
  HouseAdNetwork network{engine, {server.http.Url(), "Leapgrid", 5.0,
                                  [this](const HouseAdCreative& creative) { opened.push_back(creative.id); }}};
  AdMediator* mediator = nullptr;
  int rewards = 0;
};

// Shows the same 5-second creative twice: closed after about 2 seconds it pays nothing, closed
// after 5.5 it pays once.
TEST_F(HouseAdInGameTest, TheRewardArrivesOnlyAfterTheCreativeRanItsTime) {
  WaitReady();
  ASSERT_TRUE(mediator->showRewardVideo());
  Frame();
  ASSERT_TRUE(Showing());
  EXPECT_TRUE(GameTools::IsPause()) << "the game waits behind the creative";
  Seconds(2.0);
  // Frames around the two seconds may count towards the elapsed time as well, so the value is
  // rounded before comparing.
  EXPECT_DOUBLE_EQ(std::round(network.secondsLeft()), 3.0);
  ASSERT_TRUE(Click("Canvas/HouseAd/CloseButton")) << driver.lastFailure();
  // The click only posts the close, which a later update then carries out.
  Frame(2);
  EXPECT_FALSE(Showing());
  EXPECT_FALSE(GameTools::IsPause());
  EXPECT_EQ(rewards, 0) << "closed early: no reward";
  EXPECT_EQ(server.rewards, 0);

  WaitReady();  // the mediator loads the next one after a close
  ASSERT_TRUE(mediator->showRewardVideo());
  Seconds(5.5);
  EXPECT_EQ(network.secondsLeft(), 0.0);
  ASSERT_TRUE(Click("Canvas/HouseAd/CloseButton")) << driver.lastFailure();
  Frame(2);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(rewards, 1);
  // The player's reward does not wait for HTTP, so the server's count can arrive some frames
  // later.
  ASSERT_TRUE(FramesUntil([this] { Frame(); }, [this] { return server.rewards == 1; })) << "the server counts it";
}

// Takes one banner through load, show, hide, show again and close, with its own callbacks in place
// of those set before.
TEST_F(HouseAdInGameTest, TheBannerIsABottomStripTheVisitorCanClose) {
  std::vector<std::string> events;
  AdNetwork::BannerCallbacks callbacks;
  callbacks.onLoaded = [&](const std::string& p) { events.push_back("loaded " + p); };
  callbacks.onShown = [&](const std::string& p) { events.push_back("shown " + p); };
  callbacks.onClosed = [&](const std::string& p) { events.push_back("closed " + p); };
  network.SetBannerCallbacks(callbacks);
  network.LoadBanner("b", {});
  ASSERT_TRUE(FramesUntil([this] { Frame(); }, [&] { return !events.empty(); }));
  network.ShowBanner("b");
  Frame();
  ASSERT_NE(driver.Find("Canvas/HouseAdBanner"), nullptr);
  network.HideBanner("b");
  EXPECT_FALSE(driver.Find("Canvas/HouseAdBanner")->activeSelf());
  network.ShowBanner("b");
  ASSERT_TRUE(Click("Canvas/HouseAdBanner/CloseButton")) << driver.lastFailure();
  Frame(2);
  EXPECT_EQ(driver.Find("Canvas/HouseAdBanner"), nullptr);
  // One load serves both "shown" events, because the second show reactivates the hidden view. That
  // report is posted before the click's close, which fixes the order of the last two.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded b", "shown b", "shown b", "closed b"}));
}

// A pressed banner opens its creative and stays on screen, while a pressed full-screen creative
// closes first and keeps the reward it has earned.
TEST_F(HouseAdInGameTest, PressingACreativeOpensWhatItPromotes) {
  bool loaded = false;
  AdNetwork::BannerCallbacks callbacks;
  callbacks.onLoaded = [&](const std::string&) { loaded = true; };
  network.SetBannerCallbacks(callbacks);
  network.LoadBanner("b", {});
  ASSERT_TRUE(FramesUntil([this] { Frame(); }, [&] { return loaded; }));
  network.ShowBanner("b");
  Frame();
  ASSERT_TRUE(Click("Canvas/HouseAdBanner/OpenButton")) << driver.lastFailure();
  Frame(2);
  EXPECT_EQ(opened, std::vector<std::string>{"level-3"});
  EXPECT_NE(driver.Find("Canvas/HouseAdBanner"), nullptr) << "the banner stays";

  // A full-screen creative opens only once it has paid, counting down on the
  // button; opening closes it first.
  WaitReady();
  ASSERT_TRUE(mediator->showRewardVideo());
  // 2.1 of 5 seconds leaves about 2.9, which the countdown shows as 3.
  Seconds(2.1);
  const Button* open = driver.Find("Canvas/HouseAd/OpenButton")->GetComponent<Button>();
  EXPECT_FALSE(open->interactable());
  EXPECT_EQ(driver.Find("Canvas/HouseAd/Countdown")->GetComponent<Text>()->text(), "3");
  // Brings the total to 5.5 seconds, past the creative's 5, so the reward is paid and the button
  // unlocks.
  Seconds(3.4);
  EXPECT_TRUE(open->interactable());
  ASSERT_TRUE(Click("Canvas/HouseAd/OpenButton")) << driver.lastFailure();
  Frame(2);
  EXPECT_FALSE(Showing());
  EXPECT_FALSE(GameTools::IsPause());
  EXPECT_EQ(rewards, 1);
  // The server hands out the same creative for both kinds, hence the same id twice: first from the
  // banner, then from the full-screen view.
  EXPECT_EQ(opened, (std::vector<std::string>{"level-3", "level-3"}));
}

}  // namespace
}  // namespace leapgrid::testing
