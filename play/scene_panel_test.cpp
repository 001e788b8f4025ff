// The in-level panel in the real main scene: which buttons a level offers,
// when its replay is free, and what skip and replay do after their ads.
#include "play/scene_panel.h"

#include <memory>
#include <string>
#include <vector>

#include "level/map_record.h"
#include "play/game_flow_fixture.h"
#include "ui/coming_soon.h"

namespace leapgrid::testing {
namespace {

constexpr const char* kPanel = "Canvas/ScenePanel/";

// Drives the real panel with seven built-in levels. SetUp marks the first-time replay tip as seen,
// so it does not open over the panel in tests about something else; the test of the hints clears
// that flag again.
class ScenePanelTest : public GameFlowTest {
 protected:
  void SetUp() override {
    BuildAndStart();
    GameDataManager::guide.recordFirstTip = true;
    // Seven built-in levels, each with a record of one jump.
    generator->defaultMapList.clear();
    // Seven levels give indices 0 to 6, enough for a level beyond five free replays (index 5) and
    // a last one with no successor (index 6).
    for (int i = 0; i < 7; ++i) generator->defaultMapList.push_back(WithRecord(Level(WinGrid(12))));
  }
  static std::shared_ptr<MapData> WithRecord(std::shared_ptr<MapData> level) {
    level->mapRecord = std::make_shared<MapRecord>();
    // One tick is enough, since the panel only asks whether the list is empty.
    level->mapRecord->tick = {40};
    return level;
  }
  ScenePanel& Panel() const { return *driver.Find("Canvas/ScenePanel")->GetComponent<ScenePanel>(); }
  // Starts the level and shows the panel over it, as the browser does.
  void Enter(LevelType type, int32_t index = 0) {
    // The level starts before the panel is shown, because showing it refreshes the buttons from
    // the generator's current level.
    StartLevel(type, index);
    ui->scenePanel->Show();
    Frame();
  }
  bool Shown(const std::string& name) const {
    GameObject* o = driver.Find(kPanel + name);
    // Asks for the state in the hierarchy, so a button under a hidden panel counts as not shown. A
    // missing object does too, so a false result does not prove that the object exists.
    return o && o->activeInHierarchy();
  }
  bool Usable(const std::string& name) const {
    // Shown goes first, so the second lookup is reached only for an object that was found.
    return Shown(name) && driver.Find(kPanel + name)->GetComponent<Button>()->interactable();
  }
  std::string IdText() const { return driver.Find(std::string(kPanel) + "RecordLevelId")->GetComponent<Text>()->text(); }
};

TEST_F(ScenePanelTest, EachLevelOffersItsButtons) {
  struct Case {
    const char* what;
    LevelType type;
    int32_t index;
    std::shared_ptr<MapData> level;  // for the single-level sources
    bool skip, replayShown, replayUsable, favourite, locked;
    const char* idText;
  };
  // The built-in rows start by index and need no level of their own; the others are handed over
  // through findMapData. Index 6 has key -6, so its open lock needs a free replay count of at
  // least 7 or a stored key. The id "abc" is not a number and gives key 0: no favourite or comment
  // button, and "--" as the id text.
  const Case cases[] = {
      {"first built-in level", LevelType::Default, 0, nullptr, true, true, true, false, false, "关卡ID:--"},
      {"last built-in level has nothing to skip to", LevelType::Default, 6, nullptr, false, true, true, false, false,
       "关卡ID:--"},
      {"found level without a record", LevelType::Find, 0, Level(WinGrid(), "123"), false, true, false, true, true,
       "关卡ID:123"},
      {"found level with a record", LevelType::Find, 0, WithRecord(Level(WinGrid(), "124")), false, true, true, true,
       true, "关卡ID:124"},
      {"level that is not on the server", LevelType::Favorite, 0, WithRecord(Level(WinGrid(), "abc")), false, true,
       true, false, false, "关卡ID:--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.level) generator->findMapData = c.level;
    Enter(c.type, c.index);
    EXPECT_EQ(Shown("SkipButton"), c.skip);
    EXPECT_EQ(Shown("TutorialButton"), c.replayShown);
    EXPECT_EQ(Usable("TutorialButton"), c.replayUsable);
    EXPECT_EQ(Shown("FaveriteButton"), c.favourite);
    EXPECT_EQ(Shown("CommentButton"), c.favourite);
    EXPECT_EQ(Shown("TutorialButton/UnlockRecordImage"), c.locked);
    EXPECT_EQ(IdText(), c.idText);
    // Each row leaves its level before the next one starts.
    control->OnLevelBackButtonClick();
    Frame();
  }
}

TEST_F(ScenePanelTest, AnOwnLevelNeverOffersAUsableReplay) {
  // The positive id 77 keeps the button visible, while the Creator source rules the replay out
  // although a record is present.
  auto own = WithRecord(Level(WinGrid(), "77"));
  auto& creatorLevel = GameDataManager::creatorLevelDataList.emplace_back();
  creatorLevel.mapData = own;
  creatorLevel.isPassed = true;
  Enter(LevelType::Creator, 0);
  EXPECT_TRUE(Shown("TutorialButton")) << "an uploaded own level shows the button";
  EXPECT_FALSE(Usable("TutorialButton"));
}

TEST_F(ScenePanelTest, SkipIsOfferedOnlyWhileTheNextLevelIsLocked) {
  Enter(LevelType::Default, 2);
  EXPECT_TRUE(Shown("SkipButton"));
  control->OnLevelBackButtonClick();
  // Creates the entry if the dictionary has none. The panel reads the lock only while refreshing,
  // so the level is entered again to see the change.
  GameDataManager::defalutLevelDataDic[3].isUnLock = true;
  Enter(LevelType::Default, 2);
  EXPECT_FALSE(Shown("SkipButton"));
}

TEST_F(ScenePanelTest, FirstBuiltInLevelsReplayFreelyAndTheRestAfterAnAdOnce) {
  // Puts the limit between the two levels used here: key -4 is above -5 and free, key -5 is not.
  GameDataManager::overrideGameData.protectRecordLevelCount = 5;
  Enter(LevelType::Default, 4);
  EXPECT_TRUE(Panel().isUnlockRecord);
  ASSERT_TRUE(Click(std::string(kPanel) + "TutorialButton")) << driver.lastFailure();
  EXPECT_TRUE(control->isPlayRecored) << "a free replay plays at once";
  EXPECT_TRUE(ads.played.empty());
  control->OnLevelBackButtonClick();
  Seconds(1.0);

  Enter(LevelType::Default, 5);
  EXPECT_FALSE(Panel().isUnlockRecord);
  EXPECT_TRUE(Shown("TutorialButton/UnlockRecordImage"));
  ASSERT_TRUE(Click(std::string(kPanel) + "TutorialButton"));
  EXPECT_EQ(TopTipText(), "观看广告后解锁当前关卡教程");
  EXPECT_FALSE(control->isPlayRecored);
  ASSERT_TRUE(AnswerTip("Yes"));
  Frame();
  EXPECT_EQ(ads.played, std::vector<std::string>{"Tutorial"});
  // Runs the completion callback; up to here the ad has only been requested, so no replay has
  // started and no key has been stored.
  ads.Complete();
  EXPECT_TRUE(control->isPlayRecored);
  EXPECT_EQ(GameDataManager::unlockRecordIds, std::vector<int32_t>{-5}) << "a built-in level's key is its negated index";

  control->OnLevelBackButtonClick();
  Seconds(1.0);
  // The same level is entered again, so its key -5 is now found in the unlocked list although it
  // lies outside the free range.
  Enter(LevelType::Default, 5);
  EXPECT_TRUE(Panel().isUnlockRecord) << "the unlocked key is remembered";
  EXPECT_FALSE(Shown("TutorialButton/UnlockRecordImage"));
}

TEST_F(ScenePanelTest, DecliningTheReplayAdChangesNothing) {
  // With no free replays a key would have to be above 0 and at most 0, so every built-in level is
  // locked, and index 1 must ask for an ad.
  GameDataManager::overrideGameData.protectRecordLevelCount = 0;
  Enter(LevelType::Default, 1);
  ASSERT_TRUE(Click(std::string(kPanel) + "TutorialButton"));
  ASSERT_TRUE(AnswerTip("No"));
  Frame();
  EXPECT_EQ(TipCount(), 0);
  EXPECT_TRUE(ads.played.empty());
  EXPECT_TRUE(GameDataManager::unlockRecordIds.empty());
  EXPECT_FALSE(control->isPlayRecored);
}

TEST_F(ScenePanelTest, SkipAfterItsAdUnlocksAndStartsTheNextLevel) {
  Enter(LevelType::Default, 0);
  ASSERT_TRUE(Click(std::string(kPanel) + "SkipButton")) << driver.lastFailure();
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation("观看广告跳过当前关卡并解锁下一关卡，是否继续"));
  ASSERT_TRUE(AnswerTip("Yes"));
  Frame();
  EXPECT_EQ(ads.played, std::vector<std::string>{"SkipLevel"});
  ads.Complete();
  // Gives the change of level time to happen before its result is read.
  Seconds(2.5);
  EXPECT_TRUE(GameDataManager::defalutLevelDataDic[1].isUnLock);
  EXPECT_EQ(generator->mapIndex, 1);
  EXPECT_FALSE(control->isGameEnd) << "the next level is running its start";
  EXPECT_EQ(TipCount(), 0);
}

// Two separate flags are followed: recordFirstTip for the tip that opens once when the panel is
// enabled, and recordTip for the hint beside the button, which stays until the replay button is
// clicked.
TEST_F(ScenePanelTest, TheReplayHintsShowUntilSeen) {
  GameDataManager::guide.recordFirstTip = false;
  // An own level offers no replay, even once uploaded, so the hint about it waits.
  GameDataManager::creatorLevelDataList.emplace_back().mapData = WithRecord(Level(WinGrid(), "77"));
  Enter(LevelType::Creator, 0);
  EXPECT_EQ(TipCount(), 0);
  EXPECT_FALSE(GameDataManager::guide.recordFirstTip);
  // Hidden here so that the Show inside the next Enter enables the panel again and OnEnable can
  // reconsider the tip.
  ui->scenePanel->Hide();

  Enter(LevelType::Default, 0);
  EXPECT_EQ(TopTipText(), "可以观看通关演示");
  EXPECT_TRUE(GameTools::IsPause());
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();
  EXPECT_TRUE(GameDataManager::guide.recordFirstTip);
  EXPECT_TRUE(Shown("TutorialTip"));

  // Hiding and showing enables the panel once more; this time the saved flag holds the tip back.
  ui->scenePanel->Hide();
  ui->scenePanel->Show();
  Frame();
  EXPECT_EQ(TipCount(), 0) << "the first-time tip comes once";
  ASSERT_TRUE(Click(std::string(kPanel) + "TutorialButton"));
  EXPECT_TRUE(GameDataManager::guide.recordTip);
  EXPECT_FALSE(Shown("TutorialTip"));
}

TEST_F(ScenePanelTest, FavouriteAndCommentSayTheyAreComingWhileNoPanelIsThere) {
  ui->addLevelToFavoritePanel = &ComingSoonAddToFavoritePanel::Shared();
  ui->commentPanel = &ComingSoonCommentPanel::Shared();
  generator->findMapData = Level(WinGrid(), "123");
  Enter(LevelType::Find);
  // Both buttons must open the same notice. It is closed before the next click, and the touch
  // block must be gone with it, or the second button could not be reached.
  for (const char* button : {"FaveriteButton", "CommentButton"}) {
    ASSERT_TRUE(Click(std::string(kPanel) + button)) << driver.lastFailure();
    EXPECT_EQ(TopTipText(), "即将开放");
    ASSERT_TRUE(AnswerTip("Close"));
    Frame();
    EXPECT_EQ(TipCount(), 0);
    EXPECT_FALSE(ui->IsStopTouch());
  }
}

TEST_F(ScenePanelTest, FavouriteAndCommentReachTheirPanelsWithTheLevel) {
  struct Favourites final : AddLevelToFavoritePanelPort {
    std::vector<int32_t> shown;
    void Show(int32_t levelId) override { shown.push_back(levelId); }
  } favourites;
  struct Comments final : CommentPanelPort {
    std::vector<std::string> shown;
    void Show(const std::string& levelId) override { shown.push_back(levelId); }
  } comments;
  // The manager is given the addresses of these locals, so the clicks have to happen while both
  // are in scope.
  ui->addLevelToFavoritePanel = &favourites;
  ui->commentPanel = &comments;
  generator->findMapData = Level(WinGrid(), "123");
  Enter(LevelType::Find);
  ASSERT_TRUE(Click(std::string(kPanel) + "FaveriteButton"));
  ASSERT_TRUE(Click(std::string(kPanel) + "CommentButton"));
  // The favourite panel receives the numeric key, the comment panel the id as text.
  EXPECT_EQ(favourites.shown, std::vector<int32_t>{123});
  EXPECT_EQ(comments.shown, std::vector<std::string>{"123"});
}

}  // namespace
}  // namespace leapgrid::testing
