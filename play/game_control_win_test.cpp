// Winning a level of each source, skipping, and the passed-level total.
#include "play/game_flow_fixture.h"

namespace leapgrid::testing {
namespace {

// Plays levels of each source to a win, or skips them, and checks coins, passed ids, counters and
// where the player lands. PlayToTheEnd starts the run and waits for its end; the bookkeeping is
// done by then, so tests can check it at once. WaitForCover then lets enough time pass for the
// next level, the vote prompt or the browser to be in place. InBrowser needs both of its
// conditions, since isGameEnd is already true right after a win. Results live in the static
// GameDataManager, so a test with several runs builds on earlier results or clears them.
class GameControlWinTest : public GameFlowTest {
 protected:
  // An ASSERT that fails in here ends only this helper; the calling test carries on.
  void PlayToTheEnd() {
    TapStart();
    ASSERT_TRUE(WaitForEnd());
  }
  // The cover has grown (0.8 s) and what it leads to has run.
  void WaitForCover() { Seconds(0.9); }
  bool InBrowser() const { return control->isGameEnd && ui->chooseLevelPanel->IsActive(); }
};

TEST_F(GameControlWinTest, BuiltInLevelPassesUnlocksPaysOnceAndGoesOn) {
  BuildAndStart();
  generator->defaultMapList = {Level(WinGrid()), Level(WinGrid())};
  const int32_t coins = GameDataManager::playerData.coin;

  StartLevel(LevelType::Default, 0);
  PlayToTheEnd();
  EXPECT_TRUE(player()->isAlive);
  EXPECT_FALSE(player()->gameObject().activeSelf()) << "the character is hidden";
  EXPECT_EQ(GameDataManager::playerData.coin, coins + 1);
  EXPECT_TRUE(GameDataManager::defalutLevelDataDic[0].isPassed);
  EXPECT_TRUE(GameDataManager::defalutLevelDataDic[1].isUnLock);
  EXPECT_EQ(GameDataManager::playerData.winCount, 1);
  EXPECT_EQ(generator->mapIndex, 1);
  EXPECT_EQ(Browser().selectedIndex, 1);
  ASSERT_NE(server.Last("set_player_passed_level_count"), nullptr);
  // The total is sent as text, and it already includes the level just won: one passed level out of
  // two.
  EXPECT_EQ(server.Last("set_player_passed_level_count")->argument, "1");
  EXPECT_EQ(control->passedLevelCount, 1);

  WaitForCover();
  EXPECT_FALSE(control->isGameEnd) << "the next level started under the cover";
  EXPECT_FALSE(IsActive(ui->gameEndLike)) << "no like prompt for built-in levels";

  // Winning the first level again pays nothing more.
  Seconds(1.5);
  control->OnLevelBackButtonClick();
  StartLevel(LevelType::Default, 0);
  PlayToTheEnd();
  // Level 0 is already marked passed, so the gain stays at one coin while winCount goes up to 2.
  EXPECT_EQ(GameDataManager::playerData.coin, coins + 1);
  EXPECT_EQ(GameDataManager::playerData.winCount, 2);
}

TEST_F(GameControlWinTest, LastBuiltInLevelLeadsBackToTheBrowser) {
  BuildAndStart();
  generator->defaultMapList = {Level(WinGrid()), Level(WinGrid())};
  StartLevel(LevelType::Default, 1);
  PlayToTheEnd();
  EXPECT_EQ(generator->mapIndex, 1);
  WaitForCover();
  EXPECT_TRUE(InBrowser());
  Seconds(1.5);
  EXPECT_FALSE(ui->IsStopTouch());
  EXPECT_FALSE(GameTools::IsPause());
}

TEST_F(GameControlWinTest, RandomLevelPaysOnlyTheFirstPassAndAsksForAVote) {
  BuildAndStart();
  GameDataManager::netMapDataList = {Level(WinGrid(), "101"), Level(WinGrid(), "102")};
  // Marks the second level as passed beforehand, so one test covers both cases: 101 is appended
  // and paid, giving {102, 101}, and 102 later pays nothing.
  GameDataManager::passedLevelIds = {102};
  const int32_t coins = GameDataManager::playerData.coin;

  StartLevel(LevelType::Net, 0);
  PlayToTheEnd();
  EXPECT_EQ(GameDataManager::passedLevelIds, (std::vector<int32_t>{102, 101}));
  EXPECT_EQ(GameDataManager::playerData.coin, coins + 1);
  EXPECT_TRUE(GameDataManager::netLevelDataDic[0].isPassed);
  EXPECT_TRUE(GameDataManager::netLevelDataDic[1].isUnLock);
  WaitForCover();
  EXPECT_TRUE(IsActive(ui->gameEndLike)) << "a server level without a vote asks for one";
  EXPECT_TRUE(control->isGameEnd) << "the next level waits for the prompt";
  ASSERT_TRUE(Click("Canvas/LoadingPanel/GameEndLike/GameEndLikeSkipButton")) << driver.lastFailure();
  Frame(2);
  EXPECT_FALSE(control->isGameEnd);
  EXPECT_EQ(generator->mapIndex, 1);

  // Level 102 was passed before: no coin, but the win counts.
  Seconds(1.5);
  TapStart();
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(GameDataManager::playerData.coin, coins + 1);
  EXPECT_EQ(GameDataManager::playerData.winCount, 2);
}

TEST_F(GameControlWinTest, RankLevelLeadsBackWithoutAPrompt) {
  BuildAndStart();
  GameDataManager::rankMapDataList = {Level(WinGrid(), "301")};
  StartLevel(LevelType::Rank, 0);
  PlayToTheEnd();
  EXPECT_EQ(GameDataManager::passedLevelIds, std::vector<int32_t>{301});
  WaitForCover();
  EXPECT_TRUE(InBrowser());
  // Like the random level this one has no vote, but WinServerList opens the cover for Rank with
  // the prompt turned off.
  EXPECT_FALSE(IsActive(ui->gameEndLike));
}

TEST_F(GameControlWinTest, TheFirstClearOfAServerLevelIsReportedOnce) {
  BuildAndStart();
  GameDataManager::rankMapDataList = {Level(WinGrid(), "301")};
  // The second run finds 301 in passedLevelIds and returns before the report, so two wins leave
  // one request.
  for (int run = 0; run < 2; ++run) {
    StartLevel(LevelType::Rank, 0);
    PlayToTheEnd();
    WaitForCover();
  }
  EXPECT_EQ(server.Count("add_level_pass"), 1);
  ASSERT_NE(server.Last("add_level_pass"), nullptr);
  EXPECT_EQ(server.Last("add_level_pass")->argument, "301");
}

TEST_F(GameControlWinTest, SingleLevelShowsItsIdThenVotesThenLeadsBack) {
  for (LevelType type : {LevelType::Find, LevelType::Favorite, LevelType::Collection}) {
    SCOPED_TRACE(static_cast<int>(type));
    // Left over from the previous type, 77 would count as passed already and the id check below
    // would prove nothing.
    GameDataManager::passedLevelIds.clear();
    if (!control) BuildAndStart();
    generator->findMapData = Level(WinGrid(), "77");
    StartLevel(type);
    PlayToTheEnd();
    EXPECT_EQ(GameDataManager::passedLevelIds, std::vector<int32_t>{77});
    EXPECT_EQ(TopTipText(), "通关成功\n关卡ID:77");
    EXPECT_TRUE(GameTools::IsPause()) << "the tip pauses";
    ASSERT_TRUE(AnswerTip("Close")) << driver.lastFailure();
    WaitForCover();
    ASSERT_TRUE(IsActive(ui->gameEndLike));
    ASSERT_TRUE(Click("Canvas/LoadingPanel/GameEndLike/GameEndLikeButton")) << driver.lastFailure();
    EXPECT_EQ(GameDataManager::likeDic[77], 1);
    Seconds(0.6);
    EXPECT_TRUE(control->isGameEnd);
    EXPECT_EQ(player(), nullptr) << "back out of the level";
    Seconds(1.5);
    // A vote that stayed here would keep the prompt from showing for the next type.
    GameDataManager::likeDic.clear();
  }
  // A level without an id says so.
  generator->findMapData = Level(WinGrid());
  // The win still runs to its tip: PassServerLevel logs the unusable id and returns, and the tip
  // shows -- in place of the number.
  generator->findMapData->levelId.reset();
  StartLevel(LevelType::Find);
  PlayToTheEnd();
  EXPECT_EQ(TopTipText(), "通关成功\n关卡ID:--");
}

TEST_F(GameControlWinTest, OwnLevelKeepsTheClearingRunAsItsRecord) {
  BuildAndStart();
  GameDataManager::creatorLevelDataList.resize(1);
  GameDataManager::creatorLevelDataList[0].mapData = Level(WinGrid(8));
  StartLevel(LevelType::Creator, 0);
  TapStart();
  Frame(10);
  // The one jump of the run, so the stored record must hold exactly one tick. Ten frames pass
  // first so that the run is under way.
  control->Jump();
  ASSERT_TRUE(WaitForEnd());
  const CreatorLevelData& own = GameDataManager::creatorLevelDataList[0];
  EXPECT_TRUE(own.isPassed);
  ASSERT_EQ(own.mapData->mapRecord->tick.size(), 1u);
  EXPECT_EQ(own.mapData->mapRecord, player()->mapRecord);
  EXPECT_EQ(TopTipText(), "通关成功");
  EXPECT_FALSE(GameTools::IsPause()) << "this tip does not pause";
  ASSERT_TRUE(AnswerTip("Close")) << driver.lastFailure();
  EXPECT_TRUE(InBrowser());
}

TEST_F(GameControlWinTest, SkipUnlocksTheNextBuiltInLevelAndStartsIt) {
  BuildAndStart();
  // The first level is deadly, so the second can only be unlocked here by the skip and not by a
  // win.
  generator->defaultMapList = {Level(DeathGrid()), Level(WinGrid())};
  StartLevel(LevelType::Default, 0);
  control->SkipToNextMap();
  EXPECT_TRUE(control->isGameEnd);
  EXPECT_TRUE(GameDataManager::defalutLevelDataDic[1].isUnLock);
  EXPECT_FALSE(GameDataManager::defalutLevelDataDic[0].isPassed);
  EXPECT_EQ(generator->mapIndex, 1);
  WaitForCover();
  EXPECT_FALSE(control->isGameEnd);
  EXPECT_TRUE(IsActive(ui->startTipText)) << "the skipped-to level waits for its start tap";

  // Skipping the last level goes back instead.
  Seconds(1.5);
  control->SkipToNextMap();
  // With no level left the skip returns at once. The same check after the cover's time shows that
  // no delayed start follows.
  EXPECT_TRUE(InBrowser());
  WaitForCover();
  EXPECT_TRUE(InBrowser());
  EXPECT_FALSE(GameTools::IsPause());
}

// Skipping in the half second between a death and the rebuild: only the
// skip's start happens, so one start tap runs the skipped-to level.
TEST_F(GameControlWinTest, SkipDuringTheRestartDelayStartsTheNextLevelOnce) {
  BuildAndStart();
  generator->defaultMapList = {Level(DeathGrid()), Level(WinGrid())};
  StartLevel(LevelType::Default, 0);
  TapStart();
  ASSERT_TRUE(WaitForEnd());
  // Makes sure the case under test is set up: the restart is still waiting when the skip comes,
  // and the skip has to cancel it.
  ASSERT_TRUE(control->isGameStartPending());
  control->SkipToNextMap();
  WaitForCover();
  Seconds(1.5);
  EXPECT_EQ(generator->mapIndex, 1);
  TapStart();
  EXPECT_FALSE(GameTools::IsPause()) << "no start is left holding the pause";
  ASSERT_TRUE(WaitForEnd());
  EXPECT_TRUE(GameDataManager::defalutLevelDataDic[1].isPassed);
}

TEST_F(GameControlWinTest, NextMapStopsAtTheEndOfEachSourceList) {
  BuildAndStart();
  // The lists hold 3, 2 and 4 levels. Default 2 and Net 1 are last entries and stay put, Creator 2
  // moves on to 3, and Rank gives 0 even from 4, as Find does from 0.
  generator->defaultMapList.assign(3, Level(WinGrid()));
  GameDataManager::netMapDataList.assign(2, Level(WinGrid(), "1"));
  GameDataManager::creatorLevelDataList.resize(4);
  struct Case {
    LevelType type;
    int32_t from;
    int32_t next;
  };
  for (const Case& c : {Case{LevelType::Default, 0, 1}, Case{LevelType::Default, 2, 2}, Case{LevelType::Net, 1, 1},
                        Case{LevelType::Creator, 2, 3}, Case{LevelType::Rank, 4, 0}, Case{LevelType::Find, 0, 0}}) {
    control->levelType = c.type;
    EXPECT_EQ(control->NextMap(c.from), c.next) << static_cast<int>(c.type) << " from " << c.from;
  }
}

}  // namespace
}  // namespace leapgrid::testing
