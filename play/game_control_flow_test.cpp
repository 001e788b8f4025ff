// Starting, dying, restarting and leaving a level, through the real main scene.
#include "play/game_flow_fixture.h"

namespace leapgrid::testing {
namespace {

// Plays levels through start, death, restart and exit in the main scene and checks the state each
// step leaves behind. A test calls BuildAndStart first, then puts lives and levels into
// GameDataManager or the generator, then calls StartLevel, which holds the game paused until
// TapStart lets the character run. WaitForEnd carries a run to its end, and Seconds or Frame then
// moves time on to the restart or the cleared map. Lives, counters and level lists are static
// data, so they have to be set before the start.
class GameControlFlowTest : public GameFlowTest {};

TEST_F(GameControlFlowTest, StartWaitsForTheTapThenRuns) {
  BuildAndStart();
  generator->findMapData = Level(WinGrid(12), "7");
  StartLevel(LevelType::Find);

  EXPECT_FALSE(control->isGameEnd);
  EXPECT_TRUE(GameTools::IsPause());
  EXPECT_EQ(engine.time().timeScale(), 0.0f) << "the pause reason stops the engine's game time";
  EXPECT_TRUE(IsActive(ui->startTipText));
  ASSERT_NE(player(), nullptr);
  Frame(30);
  EXPECT_FALSE(player()->isStartMove) << "the game holds until the start tap";

  // A tap on the level before the start makes the character jump as it starts.
  ASSERT_TRUE(Click("Canvas/SceneImage")) << driver.lastFailure();
  // The tap is only stored while the game is held; the jump itself is checked after the start,
  // when the record's tick list holds the single entry 1.
  EXPECT_TRUE(player()->isJumpOnStart);
  TapStart();
  EXPECT_TRUE(player()->isStartMove);
  EXPECT_FALSE(GameTools::IsPause());
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
  EXPECT_FALSE(IsActive(ui->startTipText));
  EXPECT_FALSE(ui->startButton->gameObject().activeSelf());
  Frame(5);
  EXPECT_EQ(player()->mapRecord->tick, std::vector<int32_t>{1}) << "the early tap jumps when counting begins";
}

TEST_F(GameControlFlowTest, FirstStartOfAServerLevelIsReportedOnce) {
  BuildAndStart();
  generator->findMapData = Level(WinGrid(12), "42");
  StartLevel(LevelType::Find);
  control->OnLevelBackButtonClick();
  // Leaving and starting again is what tests the rule: 42 is already in tryLevelIds by then, so
  // the second start must neither send a report nor add the id again.
  StartLevel(LevelType::Find);
  EXPECT_EQ(server.Count("add_level_play"), 1);
  EXPECT_EQ(GameDataManager::tryLevelIds, std::vector<int32_t>{42});
}

struct DeathCase {
  const char* name;
  LevelType type;
  int32_t index;
  int32_t protectLevelCount;
  int32_t healthLost;
  // Expected value of both dieCount and tryLevelCount. The test compares totals and not
  // differences, so it relies on both starting at 0.
  int32_t countersAdded;
};

class DeathCostTest : public GameFlowTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathCostTest, ADeathCostsWhatItsSourceSays) {
  const DeathCase& c = GetParam();
  BuildAndStart();
  GameDataManager::overrideGameData.protectLevelCount = c.protectLevelCount;
  generator->defaultMapList.assign(5, Level(DeathGrid()));
  GameDataManager::creatorLevelDataList.resize(1);
  GameDataManager::creatorLevelDataList[0].mapData = Level(DeathGrid());
  GameDataManager::netMapDataList = {Level(DeathGrid(), "11")};
  const int32_t health = GameDataManager::playerData.health;

  StartLevel(c.type, c.index);
  TapStart();
  ASSERT_TRUE(WaitForEnd());
  EXPECT_FALSE(player()->isAlive);
  EXPECT_EQ(GameDataManager::playerData.health, health - c.healthLost);
  EXPECT_EQ(GameDataManager::playerData.dieCount, c.countersAdded);
  EXPECT_EQ(GameDataManager::playerData.tryLevelCount, c.countersAdded);
  if (c.type == LevelType::Default || c.type == LevelType::Net) {
    const LevelData& record = (c.type == LevelType::Default ? GameDataManager::defalutLevelDataDic
                                                            : GameDataManager::netLevelDataDic)[c.index];
    // The start adds to tryCount and the death to dieCount. Checking before the restart matters,
    // because the new start would raise tryCount to 2.
    EXPECT_EQ(record.tryCount, 1);
    EXPECT_EQ(record.dieCount, 1);
    if (c.type == LevelType::Net) {
      EXPECT_TRUE(record.isUnLock) << "a random level's record starts unlocked";
    }
  }

  // The level comes back 0.5 s later, waiting for the start tap again.
  Seconds(0.4);
  EXPECT_TRUE(control->isGameEnd);
  // 0.4 s is short of the 0.5 s delay and 0.4 + 0.2 = 0.6 s is past it, so the two checks enclose
  // the restart without naming its exact frame.
  Seconds(0.2);
  EXPECT_FALSE(control->isGameEnd);
  ASSERT_NE(player(), nullptr);
  EXPECT_TRUE(player()->isAlive);
  EXPECT_FALSE(player()->isStartMove);
  EXPECT_TRUE(IsActive(ui->startTipText));
}

// The first two rows sit on either side of the limit: 0 < 3 is protected, 3 < 3 is not.
// RandomLevel also has index 0 but pays, as protection covers built-in levels only. OwnLevel adds
// nothing, because DieInLevel returns before its counters. Row names become part of the test
// names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Sources, DeathCostTest,
    ::testing::Values(DeathCase{"ProtectedBuiltIn", LevelType::Default, 0, 3, 0, 1},
                      DeathCase{"BuiltInPastTheProtection", LevelType::Default, 3, 3, 1, 1},
                      DeathCase{"RandomLevel", LevelType::Net, 0, 3, 1, 1},
                      DeathCase{"OwnLevel", LevelType::Creator, 0, 3, 0, 0}),
    [](const ::testing::TestParamInfo<DeathCase>& param) { return std::string(param.param.name); });

TEST_F(GameControlFlowTest, OwnLevelRestartsWithoutTheLivesCheck) {
  BuildAndStart();
  GameDataManager::playerData.health = 0;
  GameDataManager::creatorLevelDataList.resize(1);
  GameDataManager::creatorLevelDataList[0].mapData = Level(DeathGrid());
  StartLevel(LevelType::Creator);
  TapStart();
  ASSERT_TRUE(WaitForEnd());
  Seconds(0.6);
  EXPECT_FALSE(control->isGameEnd);
  EXPECT_EQ(TipCount(), 0) << "no ad offer for an own level";
}

TEST_F(GameControlFlowTest, DeathWithoutLivesDeclinedLeadsBackToTheBrowser) {
  BuildAndStart();
  GameDataManager::playerData.health = 1;
  GameDataManager::overrideGameData.adsAddHealth = 40;
  GameDataManager::overrideGameData.origHealth = 60;
  generator->findMapData = Level(DeathGrid(), "5");
  StartLevel(LevelType::Find);
  TapStart();
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(GameDataManager::playerData.health, 0);
  ASSERT_EQ(TipCount(), 1);
  EXPECT_NE(TopTipText().find("+40"), std::string::npos) << TopTipText();
  EXPECT_TRUE(GameTools::IsPause());

  // Declining does not leave the level yet: a second tip naming origHealth, 60, comes first, and
  // closing that one leads out.
  ASSERT_TRUE(AnswerTip("No")) << driver.lastFailure();
  Frame();
  EXPECT_NE(TopTipText().find("(60)"), std::string::npos) << TopTipText();
  ASSERT_TRUE(AnswerTip("Close")) << driver.lastFailure();
  Frame();
  EXPECT_TRUE(control->isGameEnd);
  EXPECT_TRUE(ui->chooseLevelPanel->IsActive());
  EXPECT_EQ(player(), nullptr) << "the map is cleared";
  EXPECT_FALSE(GameTools::IsPause());
  EXPECT_FALSE(ui->IsStopTouch());
  Seconds(1.0);
  EXPECT_TRUE(control->isGameEnd) << "no restart is pending";
}

TEST_F(GameControlFlowTest, DeathWithoutLivesWatchingTheAdRestarts) {
  BuildAndStart();
  GameDataManager::playerData.health = 1;
  GameDataManager::overrideGameData.adsAddHealth = 40;
  generator->findMapData = Level(DeathGrid(), "5");
  StartLevel(LevelType::Find);
  TapStart();
  ASSERT_TRUE(WaitForEnd());
  // Yes only starts the ad. Lives go from 0 to 40 when the ad completes, and that is also what
  // lets the restart go ahead.
  ASSERT_TRUE(AnswerTip("Yes")) << driver.lastFailure();
  EXPECT_EQ(ads.played, std::vector<std::string>{"AddHealth"});
  EXPECT_EQ(TipCount(), 1) << "the offer stays until the reward arrives";
  ads.Complete();
  EXPECT_EQ(GameDataManager::playerData.health, 40);
  Seconds(0.6);
  EXPECT_FALSE(control->isGameEnd);
  EXPECT_NE(player(), nullptr);
}

TEST_F(GameControlFlowTest, BackButtonLeavesTheLevel) {
  BuildAndStart();
  generator->findMapData = Level(WinGrid(12), "7");
  StartLevel(LevelType::Find);
  ASSERT_TRUE(Click("Canvas/LevelPanel/DefalutLevelBackButton")) << driver.lastFailure();
  EXPECT_TRUE(control->isGameEnd);
  EXPECT_FALSE(GameTools::IsPause());
  EXPECT_TRUE(ui->chooseLevelPanel->IsActive());
  Frame();
  EXPECT_EQ(player(), nullptr);
}

TEST_F(GameControlFlowTest, UnknownTileKindReturnsToTheBrowser) {
  BuildAndStart();
  TileGrid grid = WinGrid();
  // One cell of a kind the generator does not know is enough to refuse the whole map.
  grid(3, 4) = 180;
  generator->findMapData = Level(grid, "9");
  StartLevel(LevelType::Find);
  Frame();
  EXPECT_TRUE(control->isGameEnd);
  EXPECT_FALSE(GameTools::IsPause());
  EXPECT_TRUE(ui->chooseLevelPanel->IsActive());
  EXPECT_EQ(TopTipText(), "当前地图包含新道具");
}

}  // namespace
}  // namespace leapgrid::testing
