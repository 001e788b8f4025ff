// The lives offer through the real ad policy on a device without a
// connection: the count-down grants the reward; the offer closes either way,
// so a start refused for lack of lives goes on.
#include "ads/ads_count_down_panel.h"
#include "ads/ads_manager.h"
#include "play/game_flow_fixture.h"

namespace leapgrid::testing {
namespace {

// Starts each test with no lives and the offer already open, so a test begins by answering it.
// started and sentBack count the two outcomes of the health check.
class AdsOfferFlowTest : public GameFlowTest {
 protected:
  void SetUp() override {
    // Being offline makes the first request open the count-down, without collecting tries.
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    BuildAndStart();
    panelObject = driver.Find("Canvas/AdsCountDownPanel");
    // Puts the real policy in place before the health check, so accepting the offer reaches
    // AdsManager.
    control->adPolicy = AdsManager::Instance;
    GameDataManager::playerData.health = 0;
    control->CheckPlayerHealth([this] { ++started; }, [this] { ++sentBack; });
    Frame();
  }
  std::string Remaining() const {
    // Reads the label itself, so the tests check what the player sees rather than the panel's
    // field.
    return driver.Find("Canvas/AdsCountDownPanel/Box/CountdownText")->GetComponent<Text>()->text();
  }
  GameObject* panelObject = nullptr;
  int started = 0;
  int sentBack = 0;
};

TEST_F(AdsOfferFlowTest, TheLivesOfferIsGrantedAfterTheCountDownAndTheStartGoesOn) {
  ASSERT_TRUE(AnswerTip("Yes"));
  Frame();
  EXPECT_TRUE(panelObject->activeSelf());
  EXPECT_EQ(Remaining(), "30");
  GameTools::GamePause("Test");  // the count runs on real time
  Seconds(10.0);
  EXPECT_EQ(Remaining(), "20");
  EXPECT_EQ(started, 0);
  // Brings the total to 30.5 seconds, just past the end of the count, while the game is still
  // paused.
  Seconds(20.5);
  GameTools::GameResume("Test");
  EXPECT_EQ(started, 1);
  // Health began at 0, so it equals exactly one grant; a second payment would show here.
  EXPECT_EQ(GameDataManager::playerData.health, GameDataManager::overrideGameData.adsAddHealth);
  EXPECT_FALSE(panelObject->activeSelf());
  Frame();
  EXPECT_EQ(TipCount(), 0) << "the offer closed with the reward";
  EXPECT_FALSE(ui->IsStopTouch());
  EXPECT_EQ(GameDataManager::appData.adsCountDown, 1);
  EXPECT_EQ(GameDataManager::appData.todayAdsCountDown, 1);
}

TEST_F(AdsOfferFlowTest, CancellingTheCountDownClosesEverythingWithoutAReward) {
  ASSERT_TRUE(AnswerTip("Yes"));
  Frame();
  ASSERT_TRUE(Click("Canvas/AdsCountDownPanel/Box/CloseButton")) << driver.lastFailure();
  Frame();
  EXPECT_FALSE(panelObject->activeSelf());
  EXPECT_EQ(TipCount(), 0);
  EXPECT_FALSE(ui->IsStopTouch());
  EXPECT_FALSE(GameTools::IsPause());
  // Waits past the full 30 seconds, so a count that survived the cancel would show up in the
  // checks below.
  Seconds(31.0);
  EXPECT_EQ(started, 0) << "a cancelled count-down grants nothing later";
  EXPECT_EQ(GameDataManager::playerData.health, 0);
  EXPECT_EQ(GameDataManager::appData.adsCountDown, 0);
}

// Declining makes no ad request, so the count-down panel stays hidden and the player is sent back
// once the hint is closed.
TEST_F(AdsOfferFlowTest, DecliningTheOfferStillLeadsBack) {
  ASSERT_TRUE(AnswerTip("No"));
  Frame();
  ASSERT_TRUE(AnswerTip("Close"));  // the lives hint
  Frame();
  EXPECT_EQ(sentBack, 1);
  EXPECT_EQ(TipCount(), 0);
  EXPECT_FALSE(panelObject->activeSelf());
}

}  // namespace
}  // namespace leapgrid::testing
