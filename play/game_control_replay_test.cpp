// Replay mode: the stored record plays itself, and a failed replay of a
// server level is recorded and reported once, and withdrawn once.
#include "play/game_flow_fixture.h"

namespace leapgrid::testing {
namespace {

class GameControlReplayTest : public GameFlowTest {
 protected:
  // Someone else's server level; its record holds no jumps.
  void UseLevel(const TileGrid& grid, const std::string& creatorId = "someone-else") {
    generator->findMapData = Level(grid, "55", creatorId);
    control->levelType = LevelType::Find;
  }
  // Replay mode from the in-level panel: the cover, the rebuilt level, the run by itself.
  void StartReplay() {
    control->PlayRecord();
    Seconds(0.8 + 0.3 + 0.1);
  }
};

TEST_F(GameControlReplayTest, ReplayRunsByItselfAtReducedSpeedAndIgnoresTaps) {
  BuildAndStart();
  UseLevel(WinGrid(12));
  StartReplay();
  EXPECT_TRUE(control->isPlayRecored);
  EXPECT_TRUE(IsActive(ui->tutorialPanel));
  EXPECT_FLOAT_EQ(GameTools::timeScaleMultipy, 0.8f);
  ASSERT_NE(player(), nullptr);
  EXPECT_TRUE(player()->isStartMove) << "no start tap in replay mode";
  EXPECT_FALSE(IsActive(ui->startTipText));
  control->Jump();
  EXPECT_EQ(player()->doJumpFlag, 0) << "the jump input is ignored";

  EXPECT_TRUE(RunUntil([&] { return !GameTools::IsPause(); })) << "the cover shrinks and lets the run go";
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.8f) << "the replay runs at 80 % speed";

  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(TopTipText(), "教程演示完毕");
  EXPECT_FALSE(GameTools::IsPause()) << "this tip does not pause";
  EXPECT_EQ(GameDataManager::playerData.winCount, 0) << "a replay counts nothing";
  EXPECT_TRUE(GameDataManager::passedLevelIds.empty());

  // Closing it starts the level again for real play.
  ASSERT_TRUE(AnswerTip("Close")) << driver.lastFailure();
  EXPECT_FALSE(control->isPlayRecored);
  EXPECT_FLOAT_EQ(GameTools::timeScaleMultipy, 1.0f);
  Seconds(0.9);
  EXPECT_FALSE(control->isGameEnd);
  EXPECT_FALSE(IsActive(ui->tutorialPanel));
  EXPECT_TRUE(IsActive(ui->startTipText));
}

TEST_F(GameControlReplayTest, FailedReplayIsRecordedOnceAndWithdrawnOnce) {
  BuildAndStart();
  UseLevel(DeathGrid());
  const int32_t health = GameDataManager::playerData.health;
  StartReplay();
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(GameDataManager::failRecordIds, std::vector<int32_t>{55});
  EXPECT_EQ(GameDataManager::playerData.health, health) << "a replay costs no life";
  EXPECT_EQ(TopTipText(), "通关演示模拟失败");
  EXPECT_TRUE(GameTools::IsPause());
  ASSERT_EQ(server.Count("add_recordfail"), 1);
  EXPECT_EQ(server.Last("add_recordfail")->change, 1);
  ASSERT_TRUE(AnswerTip("Close")) << driver.lastFailure();
  EXPECT_EQ(GameDataManager::appData.adsVoucherCount, 1);

  // It restarts by itself and fails again: nothing more is shown or sent.
  Seconds(0.5 + 0.3 + 0.2);
  EXPECT_TRUE(control->isPlayRecored);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(TipCount(), 0);
  EXPECT_EQ(server.Count("add_recordfail"), 1);
  EXPECT_EQ(GameDataManager::appData.adsVoucherCount, 1);

  // Later the replay plays to the end: the failure is withdrawn, once.
  for (int round = 0; round < 2; ++round) {
    control->OnLevelBackButtonClick();
    UseLevel(WinGrid());
    StartReplay();
    ASSERT_TRUE(WaitForEnd());
    ASSERT_TRUE(AnswerTip("Close")) << driver.lastFailure();
    Seconds(2.5);
  }
  EXPECT_EQ(server.Count("add_recordfail"), 2);
  EXPECT_EQ(server.Last("add_recordfail")->change, -1);
  EXPECT_EQ(GameDataManager::recoerdReport, std::vector<int32_t>{55});
}

TEST_F(GameControlReplayTest, FailedReplayOfAnOwnLevelShowsNoTip) {
  BuildAndStart();
  UseLevel(DeathGrid(), GameDataManager::playerData.playerId.value_or(""));
  StartReplay();
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(GameDataManager::failRecordIds, std::vector<int32_t>{55});
  EXPECT_EQ(TipCount(), 0);
  EXPECT_EQ(GameDataManager::appData.adsVoucherCount, 0);
}

// Asking for the replay in the half second between a death and the rebuild:
// the level is started once, by the replay.
TEST_F(GameControlReplayTest, ReplayAskedDuringTheRestartDelayStartsTheLevelOnce) {
  BuildAndStart();
  generator->defaultMapList = {Level(DeathGrid())};
  StartLevel(LevelType::Default, 0);
  ASSERT_TRUE(Click("Canvas/LevelPanel/StartButton")) << driver.lastFailure();
  ASSERT_TRUE(RunUntil([this] { return control->isGameEnd; }));
  ASSERT_TRUE(control->isGameStartPending());
  StartReplay();
  EXPECT_EQ(GameDataManager::defalutLevelDataDic[0].tryCount, 2) << "the first start and the replay's";
  EXPECT_TRUE(player()->isStartMove);
  Seconds(1.0);
  EXPECT_FALSE(ui->IsStopTouch());
  EXPECT_FALSE(GameTools::IsPause());
}

TEST_F(GameControlReplayTest, BackButtonEndsReplayMode) {
  BuildAndStart();
  UseLevel(WinGrid(12));
  StartReplay();
  control->OnLevelBackButtonClick();
  EXPECT_FALSE(control->isPlayRecored);
  EXPECT_FALSE(IsActive(ui->tutorialPanel));
  EXPECT_FLOAT_EQ(GameTools::timeScaleMultipy, 1.0f);
  EXPECT_FALSE(ui->IsStopTouch());
  EXPECT_FALSE(GameTools::IsPause());
}

}  // namespace
}  // namespace leapgrid::testing
