// The collections panel and the recommendation dialog in the real main
// scene, against an in-memory level server.
#include "browse/collection_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/shared/game_tools.h"
#include "browse/collect_level_panel.h"
#include "browse/online_flow_fixture.h"
#include "platform/net/testing/smtp_test_server.h"
#include "platform/services/localization_table.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"

namespace leapgrid::testing {
namespace {

constexpr const char* kList = "Canvas/CollectionPanel/Box/DefaultPanel/";
constexpr const char* kLevels = "Canvas/CollectionPanel/Box/DetailPanel/";

class CollectionPanelTest : public OnlineFlowTest {
 protected:
  // Looks the panel up by its scene path on each call and dereferences it unchecked, so the main
  // scene must hold that object.
  CollectionPanel& Panel() const { return *driver.Find("Canvas/CollectionPanel")->GetComponent<CollectionPanel>(); }
  // The collections answer: `count` collections of `levels` levels each.
  std::string Collections(int count, int levelsEach = 2) {
    // Level ids run on across the collections: they start at 101, so the first collection of two
    // holds 101 and 102, the next 103 and 104. The tests below count on 101 and 102.
    std::string json = "[";
    int id = 100;
    for (int c = 0; c < count; ++c) {
      json += fmt::format("{}{{\"title\":\"合集{}\",\"title_EN\":\"Set {}\",\"levelDatas\":[", c ? "," : "", c + 1, c + 1);
      for (int l = 0; l < levelsEach; ++l) {
        // The second level of each collection is given the player's own id, which is what lights
        // its "Self" mark later. The id is dereferenced, so it must be set before this runs.
        auto level = nlohmann::json::parse(NetLevelJson(++id, l == 1 ? *GameDataManager::playerData.playerId : ""));
        // The server's counts ride along with every level.
        level["PlayCount"] = 4 * l;
        // Four plays per pass: level 0 has 0 of 0, which checks that a level nobody played reads
        // 0%, and level 1 has 1 of 4, which reads 25%.
        level["PassCount"] = l;
        json += (l ? "," : "") + level.dump();
      }
      json += "]}";
    }
    // The leading "0" marks an answer that carries data. The other tests answer "1" for no data
    // and "2" plus a text for a failure.
    return "0" + test::FakeLevelServer::WireJson(json + "]");
  }
  void OpenFromStart() {
    ui->OnCollectionButtonClick();
    Settle();
  }
  void Press(const std::string& path) { ASSERT_TRUE(Click(path)) << driver.lastFailure(); }
  void CloseTipNow() {
    ASSERT_TRUE(AnswerTip("Close"));
    Frame();
  }
};

// Walks the list through its pages, then reopens it before and after the minute is up, counting
// the requests that reach the server.
TEST_F(CollectionPanelTest, CollectionsAreFetchedAtMostOnceAMinute) {
  StartOnline();
  levels.Answer("get_collections", Collections(4));
  OpenFromStart();
  ASSERT_EQ(Panel().collections.size(), 4u);
  // Four collections at three a page make two pages.
  EXPECT_EQ(TextOf(std::string(kList) + "CollectionTitle"), "关卡合集 1/2");
  EXPECT_EQ(TextOf(std::string(kList) + "Collection0/Title"), "1.合集1");
  EXPECT_EQ(TextOf(std::string(kList) + "Collection0/Count"), "数量:2");
  Press(std::string(kList) + "CollectionRightArrow");
  EXPECT_EQ(TextOf(std::string(kList) + "CollectionTitle"), "关卡合集 2/2");
  // The first button of the second page stands for data index 0 + 1 * 3 = 3, which is numbered
  // from one as 4.
  EXPECT_EQ(TextOf(std::string(kList) + "Collection0/Title"), "4.合集4");
  // Going right from the last page wraps round to the first.
  Press(std::string(kList) + "CollectionRightArrow");
  EXPECT_EQ(TextOf(std::string(kList) + "CollectionTitle"), "关卡合集 1/2");

  Press("Canvas/CollectionPanel/Box/BackButton");
  EXPECT_TRUE(IsActive(ui->startPanel));
  OpenFromStart();
  EXPECT_EQ(levels.Count("get_collections"), 1);
  // Moves the last fetch 61 seconds back, just over kRefetchSeconds, so the test need not wait a
  // real minute.
  Panel().lastGetDataTime = DateTime::Now() - TimeSpan::FromSeconds(61.0);
  OpenFromStart();
  EXPECT_EQ(levels.Count("get_collections"), 2);

  // Both titles came with the one answer, so a change of language needs only a redraw to show the
  // English one.
  LocalizationTable::Main().SetCurrentLanguage(LocalizationTable::kEnglish);
  Panel().RefreshPanel();
  EXPECT_EQ(TextOf(std::string(kList) + "Collection0/Title"), "1.Set 1");
}

TEST_F(CollectionPanelTest, AFailedFetchLeavesNothingAndAsksAgain) {
  StartOnline();
  levels.Answer("get_collections", "2boom");
  OpenFromStart();
  EXPECT_EQ(TopTipText(), "获取数据失败");
  CloseTipNow();
  EXPECT_TRUE(Panel().collections.empty());
  EXPECT_FALSE(driver.Find(std::string(kList) + "CollectionEnterButton")->GetComponent<Button>()->interactable());
  // The second opening follows at once, well inside the minute, and still asks: a failure must not
  // count as a fetch. This time the server has no data, which gets a tip of its own.
  levels.Answer("get_collections", "1");
  OpenFromStart();
  EXPECT_EQ(levels.Count("get_collections"), 2);
  EXPECT_EQ(TopTipText(), "没有数据");
}

TEST_F(CollectionPanelTest, ALevelShowsItsMakerVotesOnlyAfterPlayAndStartsAsACollectionLevel) {
  StartOnline();
  levels.Answer("get_collections", Collections(1));
  levels.Answer("add_like_new", "0");
  // Only level 101 is passed, so the first tile alone should carry the "Ok" mark.
  GameDataManager::passedLevelIds = {101};
  OpenFromStart();
  Press(std::string(kList) + "CollectionEnterButton");
  EXPECT_EQ(TextOf(std::string(kLevels) + "LevelTitle"), "关卡合集-1 1/1");
  EXPECT_TRUE(driver.Find(std::string(kLevels) + "Level0/Ok")->activeSelf());
  EXPECT_FALSE(driver.Find(std::string(kLevels) + "Level0/Self")->activeSelf());
  EXPECT_TRUE(driver.Find(std::string(kLevels) + "Level1/Self")->activeSelf());
  EXPECT_EQ(TextOf(std::string(kLevels) + "Creator"), "作者:Maker 101\n关卡Id:101\n游玩次数:0 通关次数:0 通关率:0%");
  Press(std::string(kLevels) + "Level1");
  EXPECT_EQ(TextOf(std::string(kLevels) + "Creator"),
            "作者:" + GameDataManager::playerData.playerName.value_or("") + "(本人)\n关卡Id:102\n游玩次数:4 通关次数:1 通关率:25%");

  // Level 102 is not among the tried levels yet, so the vote is turned down on the client and no
  // request goes out.
  Press(std::string(kLevels) + "LikeButton");
  EXPECT_EQ(TopTipText(), "不满足评价条件");
  CloseTipNow();
  EXPECT_EQ(levels.Count("add_like_new"), 0);

  // The player has now tried the level and liked it. Going from like (1) to dislike (-1) is a
  // change of -2, and that difference is what the request carries, not the new vote.
  GameDataManager::tryLevelIds = {102};
  GameDataManager::likeDic[102] = 1;
  Press(std::string(kLevels) + "DislikeButton");
  Settle();
  EXPECT_EQ(levels.Last("add_like_new").json, R"(["102","-2"])");
  EXPECT_EQ(TopTipText(), "点踩成功");
  EXPECT_EQ(GameDataManager::likeDic[102], -1);
  EXPECT_EQ(driver.Find(std::string(kLevels) + "DislikeButton")->GetComponent<Image>()->sprite(), "Dislike");
  EXPECT_EQ(driver.Find(std::string(kLevels) + "LikeButton")->GetComponent<Image>()->sprite(), "LikeUn");
  CloseTipNow();
  Press(std::string(kLevels) + "DislikeButton");
  Settle();
  EXPECT_EQ(levels.Count("add_like_new"), 1) << "disliking a disliked level sends nothing";

  Press(std::string(kLevels) + "LevelEnterButton");
  Frame();
  // Play must start as a collection level, with the selected level's map loaded and the panel
  // gone.
  EXPECT_EQ(control->levelType, LevelType::Collection);
  EXPECT_EQ(generator->findMapData->levelId, "102");
  EXPECT_FALSE(Panel().IsActive());
}

// The recommendation goes through the stored mail settings to a real mail
// server over TLS, while the frames go on.
TEST_F(CollectionPanelTest, ARecommendationIsMailedOncePerText) {
  test::SmtpTestServer mailServer({true, "maker@example.com", "secretcode"});
  // Points the mail client at the certificate file of the test server, so that the TLS handshake
  // with it can succeed.
  GameTools::mailCaFile = mailServer.caFile().string();
  StartOnline();
  levels.Answer("get_collections", Collections(1));
  OpenFromStart();
  auto& dialog = *driver.Find("Canvas/CollectLevelPanel")->GetComponent<CollectLevelPanel>();
  // The last sent text is static and outlives the dialog, so one left by an earlier test could
  // suppress the mail expected here.
  CollectLevelPanel::sendStr.clear();
  // A reference to the stored settings: the password each case writes is the one the next send
  // uses.
  EmailData& settings = GameDataManager::appData.emailData;
  settings.host = mailServer.address();
  settings.sender = "maker@example.com";
  settings.receiver = "collections@example.com";
  const PlayerData& player = GameDataManager::playerData;
  struct Case {
    const char* text;
    const char* password;
    size_t mailsAfter;
    bool thanked;
  };
  // The order matters. Blank text is thanked without a mail. The wrong password fails and must not
  // record the text as sent, or the third case would send nothing. The fourth repeats a text
  // already sent: thanked again, still one mail.
  const Case cases[] = {
      {"   ", "secretcode", 0, true},
      {"Level 12 and 34", "wrongcode", 0, false},
      {"Level 12 and 34", "secretcode", 1, true},
      {"Level 12 and 34", "secretcode", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A failed send leaves the dialog open with no tip, so the button that opens it is pressed
    // only when it is closed.
    if (!dialog.gameObject().activeSelf()) Press(std::string(kList) + "RecommendButton");
    dialog.inputField->SetText(c.text);
    settings.password = c.password;
    Press("Canvas/CollectLevelPanel/Box/SendButton");
    // Sending goes on beside the frames, so this keeps drawing until it ends. 3000 rounds of 10 ms
    // give it at least 30 seconds before the test gives up.
    for (int frame = 0; frame < 3000 && dialog.sending(); ++frame) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(dialog.sending());
    EXPECT_EQ(mailServer.mails().size(), c.mailsAfter);
    EXPECT_EQ(TopTipText(), c.thanked ? "发送成功" : "");
    EXPECT_EQ(dialog.gameObject().activeSelf(), !c.thanked);
    if (c.thanked) CloseTipNow();
  }
  GameTools::mailCaFile.clear();
  const std::vector<test::ReceivedMail> mails = mailServer.mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].to, std::vector<std::string>{"collections@example.com"});
  // The subject is not plain ASCII, so it has to travel as a base64 encoded word in UTF-8.
  EXPECT_NE(mails[0].data.find("Subject: =?UTF-8?B?"), std::string::npos) << mails[0].data;
  EXPECT_EQ(mails[0].text(),
            fmt::format("玩家：{}({})\n内容：Level 12 and 34", player.playerName.value_or(""), player.playerId.value_or("")));
}

}  // namespace
}  // namespace leapgrid::testing
