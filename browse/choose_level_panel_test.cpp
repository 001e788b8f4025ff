// The level browser's selection, progress and entering, in the real main scene.
#include "play/game_flow_fixture.h"

namespace leapgrid::testing {
namespace {

// Each test gets a started game and 20 identical built-in levels. That is more than one page of
// 15, so index 17 exists and lies on the second page.
class ChooseLevelPanelTest : public GameFlowTest {
 protected:
  void SetUp() override {
    BuildAndStart();
    browser = &Browser();
    generator->defaultMapList.assign(20, Level(WinGrid(12)));
  }
  ChooseLevelPanel* browser = nullptr;
};

TEST_F(ChooseLevelPanelTest, FirstPassOfABuiltInLevelPaysOneCoinAndUnlocksTheNext) {
  const int32_t coins = GameDataManager::playerData.coin;
  browser->PassAndUnlockLevel(4, LevelType::Default);
  EXPECT_EQ(GameDataManager::playerData.coin, coins + 1);
  EXPECT_TRUE(GameDataManager::defalutLevelDataDic[4].isPassed);
  EXPECT_TRUE(GameDataManager::defalutLevelDataDic[5].isUnLock);
  // The level is already marked as passed by now, so the repeat must leave the coins at the value
  // after the first pass.
  browser->PassAndUnlockLevel(4, LevelType::Default);
  EXPECT_EQ(GameDataManager::playerData.coin, coins + 1) << "a second pass pays nothing";
}

TEST_F(ChooseLevelPanelTest, RankProgressIsNotKept) {
  // The type is set on the control as well as passed in, because GetLevelDataDic takes no argument
  // and answers for the control's current type. The Net half shows that the same call does store
  // progress for another type.
  control->levelType = LevelType::Rank;
  browser->PassAndUnlockLevel(0, LevelType::Rank);
  EXPECT_TRUE(browser->GetLevelDataDic().empty());
  EXPECT_TRUE(GameDataManager::netLevelDataDic.empty());
  control->levelType = LevelType::Net;
  browser->PassAndUnlockLevel(2, LevelType::Net);
  EXPECT_TRUE(GameDataManager::netLevelDataDic[2].isPassed);
  EXPECT_TRUE(GameDataManager::netLevelDataDic[3].isUnLock);
}

TEST_F(ChooseLevelPanelTest, SelectionSplitsALevelIndexIntoPageAndItem) {
  struct Case {
    LevelType type;
    int32_t levelIndex;
    int32_t page;
    int32_t item;
  };
  // Built-in levels come 15 to a page, so 17 = 1 * 15 + 2 and 14 is the last item of page 0.
  // Creator and rank lists hold 5, so 17 = 3 * 5 + 2 and 5 opens page 1.
  for (const Case& c : {Case{LevelType::Default, 17, 1, 2}, Case{LevelType::Default, 14, 0, 14},
                        Case{LevelType::Creator, 17, 3, 2}, Case{LevelType::Rank, 5, 1, 0}}) {
    // Must come before the selection, since the page size follows from the type.
    control->levelType = c.type;
    browser->SetSelectedIndex(c.levelIndex);
    EXPECT_EQ(browser->page, c.page) << c.levelIndex;
    EXPECT_EQ(browser->selectedIndex, c.item) << c.levelIndex;
    EXPECT_EQ(browser->GetLevelIndex(), c.levelIndex);
  }
  control->levelType = LevelType::Default;
  browser->ResetSelectedIndex();
  EXPECT_EQ(browser->GetLevelIndex(), 0);
  EXPECT_EQ(browser->lastSelectedIndex, -1);
}

TEST_F(ChooseLevelPanelTest, LockedBuiltInLevelIsRefusedTheFirstIsAlwaysOpen) {
  ASSERT_TRUE(Click("Canvas/StartPanel/StartPanelDefault/DefaultLevelButton")) << driver.lastFailure();
  // Nothing has been passed yet, so index 3 is still locked.
  browser->SetSelectedIndex(3);
  ASSERT_TRUE(Click("Canvas/ChooseLevelPanel/ConfirmButton")) << driver.lastFailure();
  EXPECT_EQ(TopTipText(), "当前关卡未解锁");
  EXPECT_TRUE(control->isGameEnd);
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();

  browser->ResetSelectedIndex();
  ASSERT_TRUE(Click("Canvas/ChooseLevelPanel/ConfirmButton")) << driver.lastFailure();
  EXPECT_FALSE(control->isGameEnd);
  EXPECT_FALSE(browser->gameObject().activeSelf());
  EXPECT_EQ(generator->mapIndex, 0);
  // Only the entry that went through is counted for level 0.
  EXPECT_EQ(GameDataManager::defalutLevelDataDic[0].tryCount, 1);
}

TEST_F(ChooseLevelPanelTest, EnteringWithoutLivesOffersAnAdFirst) {
  GameDataManager::playerData.health = 0;
  ASSERT_TRUE(Click("Canvas/StartPanel/StartPanelDefault/DefaultLevelButton")) << driver.lastFailure();
  ASSERT_TRUE(Click("Canvas/ChooseLevelPanel/ConfirmButton")) << driver.lastFailure();
  EXPECT_TRUE(control->isGameEnd);
  ASSERT_TRUE(AnswerTip("Yes"));
  ads.Complete();
  EXPECT_FALSE(control->isGameEnd);
  // Starting from 0, the ad's grant is the whole balance, so entering the level has taken no life
  // at this point.
  EXPECT_EQ(GameDataManager::playerData.health, GameDataManager::overrideGameData.adsAddHealth);
}

}  // namespace
}  // namespace leapgrid::testing
