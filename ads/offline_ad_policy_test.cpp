// Without an ad network a rewarded request is granted after the count-down;
// the offer closes either way, so a start refused for lack of lives goes on.
#include "ads/offline_ad_policy.h"

#include "ads/ads_count_down_panel.h"
#include "play/game_flow_fixture.h"

namespace leapgrid::testing {
namespace {

class OfflineAdPolicyTest : public GameFlowTest {
 protected:
  // Leaves every test with the lives offer open: health is zero, so CheckPlayerHealth asks instead
  // of starting. The two counters record which of its callbacks ran.
  void SetUp() override {
    BuildAndStart();
    panelObject = driver.Find("Canvas/AdsCountDownPanel");
    control->adPolicy = panelObject->GetComponent<OfflineAdPolicy>();
    GameDataManager::playerData.health = 0;
    control->CheckPlayerHealth([this] { ++started; }, [this] { ++sentBack; });
    Frame();
  }
  std::string Remaining() const {
    return driver.Find("Canvas/AdsCountDownPanel/Box/CountdownText")->GetComponent<Text>()->text();
  }
  GameObject* panelObject = nullptr;
  int started = 0;
  int sentBack = 0;
};

TEST_F(OfflineAdPolicyTest, TheLivesOfferIsGrantedAfterTheCountDownAndTheStartGoesOn) {
  ASSERT_TRUE(AnswerTip("Yes"));
  Frame();
  EXPECT_TRUE(panelObject->activeSelf());
  EXPECT_EQ(Remaining(), "30");
  GameTools::GamePause("Test");  // the count runs on real time
  // 10 of the 30 seconds have passed, so 20 must remain even though the game is paused.
  Seconds(10.0);
  EXPECT_EQ(Remaining(), "20");
  EXPECT_EQ(started, 0);
  // Brings the total to 30.5 seconds, just past the end, so the result does not hang on the exact
  // frame.
  Seconds(20.5);
  GameTools::GameResume("Test");
  EXPECT_EQ(started, 1);
  // Health started at zero, so it must now equal exactly the amount one ad adds.
  EXPECT_EQ(GameDataManager::playerData.health, GameDataManager::overrideGameData.adsAddHealth);
  EXPECT_FALSE(panelObject->activeSelf());
  Frame();
  EXPECT_EQ(TipCount(), 0) << "the offer closed with the reward";
  EXPECT_FALSE(ui->IsStopTouch());
  EXPECT_EQ(GameDataManager::appData.adsCountDown, 1);
  EXPECT_EQ(GameDataManager::appData.todayAdsCountDown, 1);
}

TEST_F(OfflineAdPolicyTest, CancellingTheCountDownClosesEverythingWithoutAReward) {
  ASSERT_TRUE(AnswerTip("Yes"));
  Frame();
  ASSERT_TRUE(Click("Canvas/AdsCountDownPanel/Box/CancelButton")) << driver.lastFailure();
  Frame();
  EXPECT_FALSE(panelObject->activeSelf());
  EXPECT_EQ(TipCount(), 0);
  EXPECT_FALSE(ui->IsStopTouch());
  EXPECT_FALSE(GameTools::IsPause());
  // Waits longer than the full 30 seconds, so a count-down still running in secret would have paid
  // by now.
  Seconds(31.0);
  EXPECT_EQ(started, 0) << "a cancelled count-down grants nothing later";
  EXPECT_EQ(GameDataManager::playerData.health, 0);
  EXPECT_EQ(GameDataManager::appData.adsCountDown, 0);
}

// A refusal brings up a second tip, and the way back is checked once that has been closed too. The
// count-down panel must never have opened.
TEST_F(OfflineAdPolicyTest, DecliningTheOfferStillLeadsBack) {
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
