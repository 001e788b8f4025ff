// Title data and player messages against the real backend: what the operator
// sets with `leapgrid-services title-data` and `message` reaches the game at
// its next device login and changes the remote settings, the news, the
// version checks, the tutorial videos and the player's tips and commands.
#include <nlohmann/json.hpp>

#include "app/shared/game_tools.h"
#include "cloud/cloud_manager_test_fixture.h"
#include "cloud/publisher_data.h"
#include "cloud/title_data.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "play/video_port.h"
#include "ui/quit_tip.h"
#include "ui/ui_manager.h"

namespace leapgrid::testing {
namespace {

// Writes settings and messages into the service's storage with operator commands, lets the game
// fetch them, and checks the resulting game state. What is set before StartGame arrives with the
// first login; later changes need Fetch for title data, or ForgetLogin and Login for messages. The
// tests share the fixture's app version 1.2.3 and channel Google, on which the version and variant
// checks depend.
std::string Tr(const char* text) { return GameTools::GetTranslation(text); }

// Keeps every list it is handed, empty ones too, so a test can tell an empty list from no call.
class RecordingVideoPlayer final : public TutorialVideoPort {
 public:
  std::vector<std::vector<std::string>> lists;
  void SetVideoUrls(std::vector<std::string> urls) override { lists.push_back(std::move(urls)); }
};

class RemoteSettingsTest : public CloudManagerTest {
 protected:
  void SetTitle(const std::string& key, const std::string& value) { Operator({"title-data", "set", key, value}); }
  // Fetches the title data again, as the next login does.
  bool Fetch() {
    cloud->GetTitleData();
    return Settle();
  }
  // Reads through the live client, which holds the same session as the game because backendClient
  // forwards to it. The empty key list asks for all records, and Settle must finish before data is
  // returned, as the handler fills it by reference.
  BackendData Messages() {
    BackendData data;
    liveClient.GetUserPublisherData({}, [&](const BackendData& d) { data = d; }, {});
    EXPECT_TRUE(Settle());
    return data;
  }
  // The assertion also ends the loop: a tip that does not close would otherwise keep it spinning.
  void CloseTips() {
    while (TipCount() > 0) {
      ASSERT_TRUE(AnswerTip("Close")) << TopTipText();
      Frame(2);
    }
  }
};

TEST_F(RemoteSettingsTest, TheLoginAppliesThisChannelsSettingsVideosNewsAndPanelSwitch) {
  // The Google record replaces the plain one as a whole and is not merged with it: coinAddHealth
  // is 7, not 11 or 99, and uploadDataTime falls back to its default instead of 60.
  SetTitle("OverrideGameData", R"({"uploadDataTime":60,"coinAddHealth":11})");
  SetTitle("OverrideGameData_Google", R"({"coinAddHealth":7,"unknownField":1})");
  SetTitle("OverrideGameData_AppStore", R"({"coinAddHealth":99})");
  SetTitle("Video", R"(["http://127.0.0.1:1/a.mp4","http://127.0.0.1:1/b.mp4"])");
  SetTitle("CollectMassage", "true");
  SetTitle("NewVerson", "1.2.4");
  SetTitle("Email", R"({"host":"smtp.remote.test"})");
  StartGame();
  RecordingVideoPlayer videos;
  // The scene exists only after StartGame, and the recorder must be in place before the login's
  // title data is handled.
  control->tutorialVideo = &videos;
  ASSERT_TRUE(WaitForLogin());

  const OverrideGameData& settings = GameDataManager::overrideGameData;
  EXPECT_EQ(settings.coinAddHealth, 7) << "the Google variant stands in for the plain key";
  EXPECT_EQ(settings.uploadDataTime, OverrideGameData().uploadDataTime) << "fields it does not name are defaults";
  // Clears the value in memory first, so the 7 read next can only come from the saved copy.
  GameDataManager::overrideGameData = OverrideGameData();
  GameDataManager::LoadOverrideGameData();
  EXPECT_EQ(GameDataManager::overrideGameData.coinAddHealth, 7) << "and it is saved";
  EXPECT_EQ(GameDataManager::appData.emailData.host, "smtp.remote.test");
  EXPECT_EQ(GameDataManager::appData.emailData.password, EmailData().password) << "the build's mail password stays";

  const std::vector<std::vector<std::string>> lists{{"http://127.0.0.1:1/a.mp4", "http://127.0.0.1:1/b.mp4"}};
  EXPECT_EQ(videos.lists, lists) << "the player gets the list";
  EXPECT_TRUE(ui->videoButton->gameObject().activeSelf());
  EXPECT_TRUE(IsActive(ui->collectMessagePanel));
  EXPECT_EQ(TopTipText(), NewVersionTip("1.2.4"));
  EXPECT_TRUE(GameTools::IsPause()) << "the news pauses";

  // The operator takes the switch and the news back; an empty list keeps the button.
  CloseTips();
  SetTitle("CollectMassage", "false");
  // Equal to the app's own 1.2.3, and only a higher remote version brings a tip.
  SetTitle("NewVerson", "1.2.3");
  SetTitle("Video", "[]");
  ASSERT_TRUE(Fetch());
  EXPECT_FALSE(IsActive(ui->collectMessagePanel));
  EXPECT_EQ(TipCount(), 0) << "the same version is no news";
  // The button stays, yet the video player is still given the empty list, which makes the second
  // entry.
  ASSERT_EQ(videos.lists.size(), 2u);
  EXPECT_TRUE(videos.lists.back().empty());
  EXPECT_TRUE(ui->videoButton->gameObject().activeSelf());
  // The recorder dies with this test body while the scene still points to it, so the shared null
  // player goes back in.
  control->tutorialVideo = &NullTutorialVideo::Shared();
}

TEST_F(RemoteSettingsTest, AVersionThatIsNoNumberStopsTheRestAndNothingIsSaved) {
  StartGame();
  ASSERT_TRUE(WaitForLogin());
  // Keys come in key order: "MinVerson" before "OverrideGameData".
  SetTitle("MinVerson", "1.two");
  SetTitle("OverrideGameData", R"({"coinAddHealth":9})");
  ASSERT_TRUE(Fetch());
  EXPECT_EQ(GameDataManager::overrideGameData.coinAddHealth, OverrideGameData().coinAddHealth);
  EXPECT_EQ(TipCount(), 0);

  // The bad version has to go first, or it would stop the fetch before the unreadable record is
  // tried.
  Operator({"title-data", "remove", "MinVerson"});
  SetTitle("OverrideGameData", "not json");
  ASSERT_TRUE(Fetch());
  EXPECT_EQ(GameDataManager::overrideGameData, OverrideGameData()) << "an unreadable record keeps the current one";
}

TEST_F(RemoteSettingsTest, AVersionBelowTheMinimumBlocksAndQuitsWhenClosed) {
  SetTitle("MinVerson", "1.2.4");
  StartGame();
  ASSERT_TRUE(WaitForLogin());
  EXPECT_EQ(TopTipText(), Tr("当前游戏版本过低，请升级新版"));
  EXPECT_TRUE(GameTools::IsPause());
  // Being too old blocks the game at once, but the quit waits until the player closes the tip.
  EXPECT_FALSE(Application::quitRequested());
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_TRUE(Holds(GameTools::PauseId, kQuitReason));
  EXPECT_TRUE(Holds(ui->stopTouhId, kQuitReason));
}

TEST_F(RemoteSettingsTest, MessagesAreShownOrRunOnceAndMarkedDone) {
  StartGame();
  ASSERT_TRUE(WaitForLogin());
  const std::string player = PlayerId();
  Operator({"message", player, "\\u6b22\\u8fce (welcome)", "--title", "News"});
  Operator({"message", player, "/AddCoin_5", "--command"});
  Operator({"message", player, "/NoSuchCommand_1", "--command"});
  GameDataManager::playerData.coin = 3;
  // Messages are fetched after a login, so a running game has to log in again to see them.
  backendClient.ForgetLogin();
  cloud->Login();
  ASSERT_TRUE(WaitForLogin());

  // Keys come in key order: the commands ("Command_…") before the tip.
  EXPECT_EQ(GameDataManager::playerData.coin, 8);
  EXPECT_EQ(TopTipText(), "欢迎 (welcome)") << "the text is unescaped once";
  EXPECT_TRUE(GameTools::IsPause());
  CloseTips();
  // Closing the tip sends the request that marks it done, which must be answered before Messages
  // reads the records.
  ASSERT_TRUE(Settle());

  int done = 0;
  int open = 0;
  for (const auto& entry : Messages()) {
    const auto message = nlohmann::ordered_json::parse(entry.second).get<PublisherData>();
    if (message.isRecived) {
      ++done;
      EXPECT_FALSE(message.recivedDateTime.empty());
    } else {
      ++open;
      EXPECT_EQ(message.text, "/NoSuchCommand_1") << "a command the console does not know stays open";
    }
  }
  // The tip and /AddCoin_5 are done; the unknown command is the one left open.
  EXPECT_EQ(done, 2);
  EXPECT_EQ(open, 1);

  // A message written while the game runs reaches it at the next login; the
  // old ones are not offered again.
  Operator({"message", player, "second"});
  backendClient.ForgetLogin();
  cloud->Login();
  ASSERT_TRUE(WaitForLogin());
  // The unknown command is still open but shows no tip, so only the new message counts.
  EXPECT_EQ(TipCount(), 1);
  EXPECT_EQ(TopTipText(), "second");
  EXPECT_EQ(GameDataManager::playerData.coin, 8);
}

}  // namespace
}  // namespace leapgrid::testing
