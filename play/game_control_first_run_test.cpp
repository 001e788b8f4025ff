// The main scene's first active step: daily refill, counters, hint markers,
// first-run tips and the name report; and the lives and coin counters.
#include "play/game_flow_fixture.h"

#include "platform/base/date_time.h"
#include "platform/tilemap/tilemap.h"
#include "platform/ui/canvas_scaler.h"

namespace leapgrid::testing {
namespace {

// Checks what the main scene makes of the saved data when it starts, and how lives, coins, hints
// and saving behave afterwards. Tests of the start itself call Build, set the static game data and
// then run one Frame, because GameControl::Start reads that data in its first step; a value set
// later would miss it. The others call BuildAndStart and then press buttons or call game control
// directly. Results are read from the game data, the interface, the top tip and the requests the
// fixture's server received.
class GameControlFirstRunTest : public GameFlowTest {};

// One start of the game: the state before it and what the refill must leave behind.
struct RefillCase {
  const char* name;
  // Negative when the stored date lies in the future, as after the clock was set back.
  int32_t daysSinceLastStart;
  int32_t healthBefore;
  int32_t healthAfter;
  // Whether the ad counts of the day are cleared.
  bool countersReset;
};

class DailyRefillTest : public GameFlowTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(DailyRefillTest, FirstStartOfADayRaisesLivesButNeverLowersThem) {
  const RefillCase& c = GetParam();
  Build();
  // With the role tip marked as seen, it does not open over the start under test.
  GameDataManager::guide.roleTip = true;
  GameDataManager::overrideGameData.origHealth = 50;
  GameDataManager::gameDateTime.lastEnterDate = DateTime::Today().AddDays(-c.daysSinceLastStart);
  GameDataManager::playerData.health = c.healthBefore;
  // Ad counts above zero, so that a reset can be told from no change.
  GameDataManager::appData.todayAdsPlayCount = 3;
  GameDataManager::appData.todayAdsPlayCountDic["AddHealth"] = 2;
  Frame();
  EXPECT_EQ(GameDataManager::playerData.health, c.healthAfter);
  EXPECT_EQ(ui->healthText->text(), std::to_string(c.healthAfter));
  EXPECT_EQ(GameDataManager::appData.todayAdsPlayCount, c.countersReset ? 0 : 3);
  EXPECT_EQ(GameDataManager::appData.todayAdsPlayCountDic.empty(), c.countersReset);
  // The stored date moves to today in each case, also when it lay in the future.
  EXPECT_EQ(GameDataManager::gameDateTime.lastEnterDate, DateTime::Today());
}

// With a daily level of 50, a new day lifts 12 to 50 but leaves 70 alone. A clock set back clears
// the ad counts yet gives no lives, so turning it back and forth earns nothing on the way back.
INSTANTIATE_TEST_SUITE_P(Days, DailyRefillTest,
                         ::testing::Values(RefillCase{"NewDayBelow", 1, 12, 50, true},
                                           RefillCase{"NewDayAbove", 3, 70, 70, true},
                                           RefillCase{"SameDay", 0, 12, 12, false},
                                           RefillCase{"ClockSetBack", -1, 12, 12, true}),
                         [](const ::testing::TestParamInfo<RefillCase>& param) { return std::string(param.param.name); });

TEST_F(GameControlFirstRunTest, FirstRunTipsShowOnceAndAreRemembered) {
  Build();
  GameDataManager::overrideGameData.isShowAddPasswordTip = true;
  Frame();
  // Both tips open in the same frame. The role tip was shown second and lies on top, so the
  // password tip appears only after it is closed.
  ASSERT_EQ(TipCount(), 2);
  EXPECT_EQ(TopTipText(), "可以在商店切换角色");
  ASSERT_TRUE(AnswerTip("Close")) << driver.lastFailure();
  Frame();
  EXPECT_EQ(TopTipText(), "现在可以设置账号密码了");
  ASSERT_TRUE(AnswerTip("Close")) << driver.lastFailure();
  EXPECT_TRUE(GameDataManager::guide.roleTip);
  EXPECT_TRUE(GameDataManager::guide.firstSetLoginTip);
  // With both tips closed, neither may leave touch blocked.
  EXPECT_FALSE(ui->IsStopTouch());
}

TEST_F(GameControlFirstRunTest, CounterButtonsShowTheirHintUntilSeen) {
  BuildAndStart();
  // Changed after the start on purpose: the hint must use the number valid at the press, not the
  // one from when the button was wired.
  GameDataManager::overrideGameData.origHealth = 45;
  GameObject* coinMarker = driver.Find("Canvas/PlayerTopData/Coin/GuideTip");
  GameObject* healthMarker = driver.Find("Canvas/PlayerTopData/Health/GuideTip");
  ASSERT_NE(coinMarker, nullptr);
  ASSERT_NE(healthMarker, nullptr);
  EXPECT_TRUE(coinMarker->activeSelf());
  EXPECT_TRUE(healthMarker->activeSelf());

  ASSERT_TRUE(Click("Canvas/PlayerTopData/Coin/CoinButton")) << driver.lastFailure();
  EXPECT_EQ(TopTipText(), "通关新的关卡将获得金币");
  // An open tip holds the game paused.
  EXPECT_TRUE(GameTools::IsPause());
  // Already set while the tip is still open, and the marker is hidden with it.
  EXPECT_TRUE(GameDataManager::guide.coinTip);
  EXPECT_FALSE(coinMarker->activeSelf());
  ASSERT_TRUE(AnswerTip("Close")) << driver.lastFailure();

  ASSERT_TRUE(Click("Canvas/PlayerTopData/Health/HealthButton")) << driver.lastFailure();
  // Only the number in brackets is compared, so the rest of the wording may change.
  EXPECT_NE(TopTipText().find("(45)"), std::string::npos) << TopTipText();
  EXPECT_FALSE(healthMarker->activeSelf());
  EXPECT_TRUE(GameDataManager::guide.healthTip);
}

TEST_F(GameControlFirstRunTest, SourceButtonsOpenOnceTheBuiltInLevelsWereOpened) {
  BuildAndStart();
  // Before the first visit to the built-in levels, the other level sources cannot be pressed.
  EXPECT_FALSE(ui->netLevelButton->interactable());
  EXPECT_FALSE(ui->creatorLevelButton->interactable());
  EXPECT_FALSE(ui->collectionButton->interactable());
  ASSERT_TRUE(Click("Canvas/StartPanel/StartPanelDefault/DefaultLevelButton")) << driver.lastFailure();
  EXPECT_TRUE(GameDataManager::guide.firstLevel);
  EXPECT_EQ(control->levelType, LevelType::Default);
  EXPECT_TRUE(ui->chooseLevelPanel->IsActive());
  EXPECT_FALSE(IsActive(ui->startPanel));
  EXPECT_TRUE(ui->netLevelButton->interactable());
  EXPECT_TRUE(ui->creatorLevelButton->interactable());
  EXPECT_TRUE(ui->collectionButton->interactable());
}

TEST_F(GameControlFirstRunTest, NameIsSentOnceAfterLongPlay) {
  Build();
  GameDataManager::guide.roleTip = true;
  // Long play alone must be enough here.
  GameDataManager::gameDateTime.totalPlayTime = 601.0f;
  Frame();
  ASSERT_EQ(server.Count("change_name"), 1);
  EXPECT_EQ(server.Last("change_name")->argument, GameDataManager::playerData.playerName.value_or(""));
  // This flag is set in the success handler, so it also shows that the answer arrived within the
  // frame.
  EXPECT_EQ(GameDataManager::appData.changePlayerName, 1);
}

TEST_F(GameControlFirstRunTest, LivesAndCoinsNeverGoBelowZero) {
  BuildAndStart();
  struct Case {
    int32_t before;
    int32_t add;
    int32_t after;
  };
  // The rows cover clamping (2 - 5 gives 0), a zero change, a plain gain and a loss from nothing.
  for (const Case& c : {Case{2, -5, 0}, Case{2, 0, 2}, Case{2, 3, 5}, Case{0, -1, 0}}) {
    GameDataManager::playerData.health = c.before;
    GameDataManager::playerData.coin = c.before;
    control->AddHealth(c.add);
    control->AddCoin(c.add);
    EXPECT_EQ(GameDataManager::playerData.health, c.after) << c.before << " + " << c.add;
    EXPECT_EQ(GameDataManager::playerData.coin, c.after) << c.before << " + " << c.add;
    // The balances are written straight into the data, and a zero change does not touch the texts,
    // which would still show the row before.
    if (c.add != 0) {
      EXPECT_EQ(ui->healthText->text(), std::to_string(c.after));
      EXPECT_EQ(ui->coinText->text(), std::to_string(c.after));
    }
  }
  // Lives are at 0 here, so nothing is taken, yet the log still names the -1 that was asked for.
  log::ScopedCapture capture;
  control->AddHealth(-1);
  EXPECT_TRUE(capture.Contains("生命增加：-1"));
}

TEST_F(GameControlFirstRunTest, ScreenWiderThanNineBySixteenFitsTheHeight) {
  MainSceneOptions landscape;
  // 1920 / 1080 is about 1.78, far above 9 / 16 = 0.5625, so the canvas must match the height
  // fully.
  landscape.screenWidth = 1920;
  landscape.screenHeight = 1080;
  Build(landscape);
  EXPECT_FLOAT_EQ(control->canvasScaler->matchWidthOrHeight, 1.0f);
}

TEST_F(GameControlFirstRunTest, FirstTwoBuiltInLevelsShowTheirHint) {
  BuildAndStart();
  // Three equal levels, so that index 2 exists and differs from the first two only by its index.
  generator->defaultMapList.assign(3, Level(WinGrid(12)));
  // The hint is placed on the level's tilemap.
  auto hints = [this] {
    int n = 0;
    const Transform& map = generator->scene->transform();
    for (int i = 0; i < map.childCount(); ++i) {
      // Counted by name prefix, so a hint left over from an earlier start would show as a second
      // one.
      n += map.GetChild(i)->gameObject().name().starts_with(GameControl::kLevelGuidePrefix) ? 1 : 0;
    }
    return n;
  };
  for (int32_t index : {0, 1, 2}) {
    StartLevel(LevelType::Default, index);
    EXPECT_EQ(hints(), index < 2 ? 1 : 0) << index;
    control->OnLevelBackButtonClick();
    // Lets the removal asked for by the back button take effect before the count.
    Frame();
    EXPECT_EQ(hints(), 0) << "gone with the map";
  }
}

TEST_F(GameControlFirstRunTest, ChangesReachTheSaveFileAtTheNextFrame) {
  BuildAndStart();
  // Flushes what the start itself changed, so that the count begins at zero.
  Frame();
  ASSERT_EQ(GameDataManager::changeCount, 0.0f);
  control->AddCoin(3);
  EXPECT_GT(GameDataManager::changeCount, 0.0f);
  // Paused to show that writing does not depend on the game running.
  GameTools::GamePause("Test");
  Frame();
  EXPECT_EQ(GameDataManager::changeCount, 0.0f) << "written at the frame check, paused or not";
  EXPECT_FALSE(GameDataManager::lastWriteError.has_value());
}

}  // namespace
}  // namespace leapgrid::testing
