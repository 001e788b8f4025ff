// The console's commands in the real main scene: coins, ad switches, identity
// changes that end the run, own levels fetched from the level server, and the
// typed field that only a development build answers.
#include "app/console/command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/shared/game_tools.h"
#include "level/net_level_data.h"
#include "platform/net/headless_http_client.h"
#include "platform/ui/input_field.h"
#include "play/game_flow_fixture.h"
#include "server/fake_level_server.h"
#include "ui/backend_port.h"

namespace leapgrid {
namespace {

bool HoldsReason(const std::vector<std::string>& reasons, const std::string& reason) {
  return std::find(reasons.begin(), reasons.end(), reason) != reasons.end();
}

// Base for the console tests: the real scene with a backend that records requests and never
// answers by itself. The UI and the game control each hold their own backend pointer, and both are
// redirected, because stopping the uploads sets the flag through each of them.
class CommandTest : public testing::GameFlowTest {
 protected:
  CommandTest() {
    BuildAndStart();
    ui->cloudManager = &backend;
    control->cloudManager = &backend;
  }

  // Runs `text` and counts how often its completion ran.
  bool Run(const std::string& text) {
    // The count adds up over calls, so tests that loop over cases set it back to zero each time.
    return Command::NormalCommand(text, [this] { ++completed; });
  }

  // A backend of its own, so the stop of uploads is seen by this test only.
  class Backend final : public BackendPort {
   public:
    void ChangeShowName(bool) override {}
    void FirstLogin() override {}
    bool IsClientLoggedIn() const override { return false; }
    void GetServerGameData(const std::string& targetKey, std::function<void()> onSuccess) override {
      readKeys.push_back(targetKey);
      // Keeps the callback instead of calling it, which lets a test look at the state between the
      // request and the moment the copy is applied.
      applied = std::move(onSuccess);
    }
    std::vector<std::string> readKeys;
    std::function<void()> applied;
  };
  Backend backend;
  int completed = 0;
};

// Each case starts from 3 coins: -5 stops at 0 instead of -2, and 7 gives 10, with or without
// blanks around it. Words, an empty amount and a number too large for 32 bits are refused, leaving
// the 3 coins and running no completion.
TEST_F(CommandTest, CoinAmountsAreAddedNeverBelowZeroAndBadAmountsChangeNothing) {
  struct Case {
    std::string command;
    int32_t coinsAfter;
    bool handled;
  };
  const Case cases[] = {
      {"/AddCoin_-5", 0, true},  {"/AddCoin_7", 10, true},      {"/AddCoin_ 7 ", 10, true},
      {"/AddCoin_lots", 3, false}, {"/AddCoin_", 3, false}, {"/AddCoin_99999999999", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    GameDataManager::playerData.coin = 3;
    completed = 0;
    EXPECT_EQ(Run(c.command), c.handled);
    EXPECT_EQ(GameDataManager::playerData.coin, c.coinsAfter);
    EXPECT_EQ(completed, c.handled ? 1 : 0);
  }
  GameDataManager::playerData.coin = 3;
  ASSERT_TRUE(Run("/AddCoin_7"));
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation("金币") + "+7");
  EXPECT_FALSE(HoldsReason(GameTools::PauseId, "Tip")) << "the coin tip does not pause";
}

// Checks the switches as they come back from the save, not just in memory. "maybe", "True" and an
// empty argument are refused.
TEST_F(CommandTest, AdSwitchesTakeOnlyTrueOrFalseAndAreSaved) {
  struct Case {
    std::string command;
    bool handled;
    bool banner;
    bool reward;
  };
  const Case cases[] = {
      {"/BlockBannerAds_true", true, true, false},   {"/BlockBannerAds_maybe", false, false, false},
      {"/BlockBannerAds_True", false, false, false}, {"/BlockRewardAds_true", true, false, true},
      {"/BlockRewardAds_", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    GameDataManager::appData.isBlockBannerAds = false;
    GameDataManager::appData.isBlockRewardAds = false;
    // Both switches are saved as off first, so a refused command reads back false and not what the
    // previous case stored.
    GameDataManager::SaveAppData();
    completed = 0;
    EXPECT_EQ(Run(c.command), c.handled);
    EXPECT_EQ(completed, c.handled ? 1 : 0);
    // Wipes the values in memory, so what is checked next can only come from the save.
    GameDataManager::appData = {};
    GameDataManager::LoadAppData();
    EXPECT_EQ(GameDataManager::appData.isBlockBannerAds, c.banner);
    EXPECT_EQ(GameDataManager::appData.isBlockRewardAds, c.reward);
  }
  // The cases above only ever switch on; this one covers switching off.
  GameDataManager::appData.isBlockBannerAds = true;
  EXPECT_TRUE(Run("/BlockBannerAds_false"));
  EXPECT_FALSE(GameDataManager::appData.isBlockBannerAds);
}

TEST_F(CommandTest, ANewPlayerIdStopsUploadsAndTheTipsCloseQuits) {
  ASSERT_TRUE(Run("/ChangePlayerId_9f3e77"));
  EXPECT_EQ(GameDataManager::playerData.playerId, "9f3e77");
  EXPECT_TRUE(backend.isStopAutoUpload);
  // The command counts as complete while its tip is still open: completion follows the change of
  // id, not the quit.
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation("更改账号ID"));
  EXPECT_TRUE(HoldsReason(GameTools::PauseId, "Tip")) << "the tip pauses";
  // Nothing has asked for the quit yet; the tip's close action does that, together with the pause
  // and the touch stop checked below.
  EXPECT_FALSE(Application::quitRequested());

  Frame();
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_TRUE(HoldsReason(GameTools::PauseId, "Quit"));
  EXPECT_TRUE(HoldsReason(ui->stopTouhId, "Quit"));
}

TEST_F(CommandTest, IdWithNameNeedsTheSeparatorAndKeepsUnderscoresOfTheName) {
  GameDataManager::playerData.playerId = "4f0c2a";
  GameDataManager::playerData.playerName = "Player_4f0c";

  // The argument "9f3e77" has no "_" to split at. The checks that follow show that the refusal
  // comes before any effect: id and name stay, uploads go on and nothing is paused.
  EXPECT_FALSE(Run("/ChangePlayerIdWithName_9f3e77"));
  EXPECT_EQ(TopTipText(), "ChangePlayerIdWithName Error");
  EXPECT_EQ(GameDataManager::playerData.playerId, "4f0c2a");
  EXPECT_EQ(GameDataManager::playerData.playerName, "Player_4f0c");
  EXPECT_FALSE(backend.isStopAutoUpload);
  EXPECT_FALSE(HoldsReason(GameTools::PauseId, "Quit"));
  EXPECT_FALSE(HoldsReason(GameTools::PauseId, "Tip")) << "the error tip does not pause";
  EXPECT_EQ(completed, 0);

  // The name itself holds a "_", so splitting at the last one instead of the first would give the
  // id "9f3e77_Player".
  ASSERT_TRUE(Run("/ChangePlayerIdWithName_9f3e77_Player_9f3e"));
  EXPECT_EQ(GameDataManager::playerData.playerId, "9f3e77");
  EXPECT_EQ(GameDataManager::playerData.playerName, "Player_9f3e");
  EXPECT_TRUE(backend.isStopAutoUpload);
  EXPECT_TRUE(HoldsReason(GameTools::PauseId, "Quit")) << "paused before the tip is answered";
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation("更改账号ID"));
  EXPECT_EQ(completed, 1);
}

// The callback goes along with the request, so the count stays 0 until the backend calls it, and
// then reaches exactly 1.
TEST_F(CommandTest, ACloudCopyStopsUploadsAndCompletesOnlyOnceItIsApplied) {
  ASSERT_TRUE(Run("/GetServerGameData_1"));
  EXPECT_EQ(backend.readKeys, std::vector<std::string>{"1"});
  EXPECT_TRUE(backend.isStopAutoUpload) << "the old save must not be uploaded over the copy";
  EXPECT_EQ(completed, 0);
  ASSERT_TRUE(backend.applied);
  backend.applied();
  EXPECT_EQ(completed, 1);
}

// "/GiveEverything_1" matches no word, and "AddCoin_5" fails because the slash belongs to the
// word. The throwing completion is logged while the command still returns true.
TEST_F(CommandTest, UnknownCommandsAndACompletionThatThrowsAreReportedAsSuch) {
  EXPECT_FALSE(Run("/GiveEverything_1"));
  EXPECT_FALSE(Run("AddCoin_5"));
  EXPECT_TRUE(Command::NormalCommand("/AddCoin_1", [] { throw std::runtime_error("completion failed"); }))
      << "an error of the completion comes after the command was done";
}

// Adds a fake level server behind the HTTP client. The client is declared before the server, which
// is built on it, so the order of the members matters.
class UploadLevelsTest : public CommandTest {
 protected:
  UploadLevelsTest() : http(clock), levels(http) {
    http.Attach(engine);
    GameDataManager::overrideGameData.serverUrl = test::FakeLevelServer::kBaseUrl;
    GameDataManager::playerData.playerId = "4f0c2a";
  }
  // The engine belongs to the base fixture and outlives the client, so the client has to be
  // detached before it is destroyed.
  ~UploadLevelsTest() override { http.Detach(); }

  // Makes a server record from a real grid, so the command converts it back the way it would a
  // stored level. Different exitX values give grids that a test can tell apart.
  static NetLevelData ServerLevel(int exitX, int32_t id) {
    NetLevelData level = Level(WinGrid(exitX))->MapDataToNetLevelData();
    level.Id = id;
    level.CreatorId = "4f0c2a";
    return level;
  }

  HeadlessHttpClient http;
  test::FakeLevelServer levels;
};

TEST_F(UploadLevelsTest, ServerLevelsReplaceOrJoinTheOwnLevelsMarkedComplete) {
  CreatorLevelData own;
  own.mapData = Level(DeathGrid(), "11");
  GameDataManager::creatorLevelDataList = {own};
  // The number 11 matches the own level's text id "11", so that level's death grid is replaced; 12
  // matches nothing and is appended.
  const std::vector<NetLevelData> answer = {ServerLevel(6, 11), ServerLevel(9, 12)};
  // The leading "0" marks an answer with data, and the JSON follows directly after it.
  levels.Answer("get_levels_of_creator", "0" + nlohmann::ordered_json(answer).dump());

  ASSERT_TRUE(Run("/GetUploadLevels"));
  EXPECT_EQ(completed, 0) << "completes when the levels are stored";
  ASSERT_TRUE(RunUntil([this] { return completed > 0; }, 120));

  EXPECT_EQ(levels.Last("get_levels_of_creator").query.at("id"), "4f0c2a");
  const auto& list = GameDataManager::creatorLevelDataList;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].mapData->levelId, "11");
  EXPECT_EQ(list[0].mapData->mapTileDatas, WinGrid(6)) << "the own level's grid is the server's";
  EXPECT_EQ(list[1].mapData->levelId, "12");
  EXPECT_EQ(list[1].mapData->mapTileDatas, WinGrid(9));
  for (const CreatorLevelData& level : list) {
    EXPECT_TRUE(level.isPassed && level.isBirthPointReady && level.isWinPointReady);
  }
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation("获取关卡数据成功"));

  // Emptied and loaded again, so the two levels counted must come from the save.
  GameDataManager::creatorLevelDataList.clear();
  GameDataManager::LoadCreatorLevelData();
  EXPECT_EQ(GameDataManager::creatorLevelDataList.size(), 2u) << "stored in the save";
}

TEST_F(UploadLevelsTest, NoDataOrAnErrorShowsItsTipAndNeverCompletes) {
  struct Case {
    std::string envelope;
    std::string tip;
  };
  // "1" is answered as no data and "2" as an error. The third answer is marked as data, but its
  // level cannot be read, so it takes the catch in the data handler and ends in the same tip as an
  // error.
  const Case cases[] = {
      {"1", "没有关卡数据"}, {"2", "获取关卡数据错误"}, {"0[{\"LevelStr\": \"not a level\"}]", "获取关卡数据错误"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.envelope);
    GameDataManager::creatorLevelDataList.clear();
    levels.Answer("get_levels_of_creator", c.envelope);
    ASSERT_TRUE(Run("/GetUploadLevels"));
    ASSERT_TRUE(RunUntil([&] { return TopTipText() == GameTools::GetTranslation(c.tip); }, 120));
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(GameDataManager::creatorLevelDataList.empty());
    // The last two cases expect the same tip text. A tip left open would satisfy the next wait at
    // once, before the new answer had arrived.
    ASSERT_TRUE(AnswerTip("Close"));
    Frame();
  }
}

TEST_F(CommandTest, TypedTextRunsOnlyWithALeadingSlashAndOnlyWhenTypingIsAccepted) {
  GameObject& object = engine.scene().CreateGameObject("Console");
  InputField& field = object.AddComponent<InputField>();
  Command& command = object.AddComponent<Command>();
  // Set before the frame, because Start hooks up only the fields it finds when it runs.
  command.inputField = &field;
  Frame();
  struct Case {
    std::string typed;
    bool accept;
    int32_t coinsAfter;
  };
  // From 3 coins, the trimmed command gives 5. The other cases stay at 3: no slash, a slash not at
  // the front, and typing not accepted.
  const Case cases[] = {
      {"  /AddCoin_2 ", true, 5}, {"AddCoin_2", true, 3}, {"say /AddCoin_2", true, 3}, {"/AddCoin_2", false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    GameDataManager::playerData.coin = 3;
    command.acceptTyped = c.accept;
    field.onEndEdit.Invoke(c.typed);
    EXPECT_EQ(GameDataManager::playerData.coin, c.coinsAfter);
  }
}

}  // namespace
}  // namespace leapgrid
