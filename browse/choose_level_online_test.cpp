// The level browser's server half in the real main scene against an
// in-memory level server: the random list and the ranking, votes, upload,
// the own list in step with the server, the find dialog, comments following
// the selection.
#include <gtest/gtest.h>

#include "browse/choose_level_panel.h"
#include "browse/comment_panel.h"
#include "browse/find_level_panel.h"
#include "browse/online_flow_fixture.h"
#include "data/creator_level_data.h"
#include "platform/ui/input_field.h"

namespace leapgrid::testing {
namespace {

constexpr const char* kBrowser = "Canvas/ChooseLevelPanel/";

// Answers are scripted per endpoint and serve repeated calls until replaced. The first character
// tells the kind: 0 is followed by data, 1 means no data, and 2 is followed by an error text.
// Requests are answered during Settle, so checks on the outcome come after it.
class ChooseLevelOnlineTest : public OnlineFlowTest {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it, so the driver's last
  // failure is added to explain what follows.
  void Press(const std::string& path) { ASSERT_TRUE(Click(path)) << driver.lastFailure(); }
  // Closing one tip can open the next, as after an upload, hence the loop. It also stops when a
  // tip cannot be closed, so it cannot spin forever.
  void CloseTips() {
    while (TipCount() > 0 && AnswerTip("Close")) Frame();
  }
  // A list answer of levels with these ids.
  static std::string LevelsAnswer(const std::vector<int32_t>& ids) {
    // For ids 1 and 2 this builds a two-element array with one comma between them, encodes it as
    // the server would, and puts the 0 for data in front.
    std::string json = "[";
    for (size_t i = 0; i < ids.size(); ++i) json += (i ? "," : "") + NetLevelJson(ids[i]);
    return "0" + test::FakeLevelServer::WireJson(json + "]");
  }
  void OpenRandomList() {
    // Set before opening, so that the guide tip does not disturb the tests that count tips or read
    // the top one.
    GameDataManager::guide.refreshRandomLevelsTip = true;
    ui->OnNetLevelButtonClick();
    Settle();
  }
  // One cleared own level, not uploaded yet, shown in the own list (the
  // server lists none of the player's levels).
  CreatorLevelData OpenOwnListWithOneClearedLevel(const std::string& title = {}) {
    CreatorLevelData own;
    own.mapData = Level(WinGrid());
    if (!title.empty()) own.mapData->title = title;
    // Without isPassed the upload button would return before sending anything.
    own.isPassed = own.isBirthPointReady = own.isWinPointReady = true;
    GameDataManager::creatorLevelDataList = {own};
    GameDataManager::guide.creatorTip = true;
    levels.Answer("get_levels_of_creator", "0[]");
    ui->OnCreatorLevelButtonClick();
    Settle();
    // The returned copy shares its mapData pointer with the list entry, so a test can later tell
    // whether the very same level was kept.
    return own;
  }
};

TEST_F(ChooseLevelOnlineTest, TheRandomListIsFetchedWhenEmptyAndReplacedOnRefresh) {
  StartOnline();
  // Id 3 is passed and id 4 disliked before the fetch, so the new records can only be right if
  // they are looked up by id.
  GameDataManager::passedLevelIds = {3};
  GameDataManager::likeDic[4] = -1;
  levels.Answer("get_random_levels", LevelsAnswer({1, 2, 3, 4, 5}));
  OpenRandomList();
  EXPECT_EQ(levels.Count("get_random_levels"), 1) << "an empty list is fetched on showing";
  ASSERT_EQ(GameDataManager::netMapDataList.size(), 5u);
  // The id is read from each position instead of being assumed, because the fetched order need not
  // be the server's.
  for (size_t i = 0; i < 5; ++i) {
    const int32_t id = std::stoi(*GameDataManager::netMapDataList[i]->levelId);
    const LevelData& record = GameDataManager::netLevelDataDic.at(static_cast<int32_t>(i));
    EXPECT_TRUE(record.isUnLock);
    EXPECT_EQ(record.isPassed, id == 3);
    EXPECT_EQ(record.like, id == 4 ? -1 : 0);
  }
  EXPECT_EQ(TipCount(), 0) << "no tip for the automatic fetch";

  ui->OnNetLevelButtonClick();
  Settle();
  EXPECT_EQ(levels.Count("get_random_levels"), 1) << "a kept list is not fetched again";

  struct Case {
    const char* name;
    std::string answer;
    std::string tip;
    size_t listSize;
  };
  // The cases build on one another: the first replaces five levels with two, and the other three
  // must leave those two in place. An empty list is ignored without a tip, while no data and an
  // error each have their own.
  const Case cases[] = {
      {"new list", LevelsAnswer({7, 8}), "新的关卡列表已生成", 2},
      {"empty list", "0[]", "", 2},
      {"no data", "1", "没有数据", 2},
      {"error", "2boom", "获取数据失败", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    levels.Answer("get_random_levels", c.answer);
    Press(std::string(kBrowser) + "NetMapRoot/RefreshRandomLevelButton");
    Settle();
    // The tip is read before the tips are closed, so it belongs to this case alone.
    EXPECT_EQ(TopTipText(), c.tip);
    CloseTips();
    EXPECT_EQ(GameDataManager::netMapDataList.size(), c.listSize);
  }
}

TEST_F(ChooseLevelOnlineTest, ARefreshKeepsThePageEvenWhenTheNewListIsShorter) {
  StartOnline();
  std::vector<int32_t> twenty(20);
  for (int32_t i = 0; i < 20; ++i) twenty[static_cast<size_t>(i)] = i + 1;
  levels.Answer("get_random_levels", LevelsAnswer(twenty));
  OpenRandomList();
  Press(std::string(kBrowser) + "RightArrow");
  // Twenty levels at 15 a page make two pages.
  EXPECT_EQ(TextOf(std::string(kBrowser) + "Title"), "随机关卡 2/2");
  levels.Answer("get_random_levels", LevelsAnswer({31, 32, 33}));
  Press(std::string(kBrowser) + "NetMapRoot/RefreshRandomLevelButton");
  Settle();
  // The page is counted from zero, so 1 is the second page. With three levels the page count falls
  // to 1 while the page stays, which gives the heading 2/1. The first item there would be index
  // 15, past the end of the list.
  EXPECT_EQ(Browser().page, 1);
  EXPECT_EQ(TextOf(std::string(kBrowser) + "Title"), "随机关卡 2/1");
  EXPECT_EQ(Browser().curSelectedMapData, nullptr) << "page 2 of three levels holds none";
}

TEST_F(ChooseLevelOnlineTest, TheRankingKeepsTheServerOrder) {
  StartOnline();
  levels.Answer("get_random_levels", LevelsAnswer({1}));
  // These ids are neither ascending nor descending, so sorting in either direction would show up.
  levels.Answer("get_rank_level_3", LevelsAnswer({9, 5, 7}));
  OpenRandomList();
  Press(std::string(kBrowser) + "NetMapRoot/RankButton");
  // Switching to the empty ranking fetches it without a press on refresh.
  Settle();
  EXPECT_EQ(control->levelType, LevelType::Rank);
  ASSERT_EQ(GameDataManager::rankMapDataList.size(), 3u);
  EXPECT_EQ(GameDataManager::rankMapDataList[0]->levelId, "9");
  EXPECT_EQ(GameDataManager::rankMapDataList[2]->levelId, "7");
  // The answer is the same as before; what is new is the tip, which only a refresh by button
  // shows.
  Press(std::string(kBrowser) + "RankMapRoot/RefreshRankButton");
  Settle();
  EXPECT_EQ(TopTipText(), "排行榜已刷新");
}

TEST_F(ChooseLevelOnlineTest, VotesNeedAPlayAndSendTheChangeOfTheVote) {
  StartOnline();
  levels.Answer("get_random_levels", LevelsAnswer({11}));
  levels.Answer("add_like_new", "0");
  OpenRandomList();
  const std::string detail = std::string(kBrowser) + "NetLevelDetail/";
  // With zero plays the pass rate reads 0%, so the division by the play count has to be guarded.
  EXPECT_EQ(TextOf(detail + "CreatorText"), "作者:Maker 11\n关卡Id:11\n游玩次数:0 通关次数:0 通关率:0%");
  // Level 11 is not among the tried levels yet, so the vote is refused before a request is made.
  Press(detail + "LikeButton");
  EXPECT_EQ(TopTipText(), "不满足评价条件");
  CloseTips();
  GameDataManager::tryLevelIds = {11};
  struct Case {
    const char* button;
    std::string sent;
    int32_t vote;
    std::string tip;
  };
  // Each case starts from the vote the previous one left: 1 - 0 = 1, then -1 - 1 = -2, then 1 -
  // (-1) = 2.
  const Case cases[] = {
      {"LikeButton", R"(["11","1"])", 1, "点赞成功"},
      {"DislikeButton", R"(["11","-2"])", -1, "点踩成功"},
      {"LikeButton", R"(["11","2"])", 1, "点赞成功"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    Press(detail + c.button);
    Settle();
    EXPECT_EQ(levels.Last("add_like_new").json, c.sent);
    EXPECT_EQ(GameDataManager::likeDic[11], c.vote);
    EXPECT_EQ(TopTipText(), c.tip);
    CloseTips();
  }
  // The level is already liked, so the difference is 1 - 1 = 0.
  const int sent = levels.Count("add_like_new");
  Press(detail + "LikeButton");
  Settle();
  EXPECT_EQ(levels.Count("add_like_new"), sent) << "liking a liked level sends nothing";
  // The server refuses this vote. The stored like must survive, because it is written only after
  // success.
  levels.Answer("add_like_new", "2Too Many Requests");
  Press(detail + "DislikeButton");
  Settle();
  EXPECT_EQ(TopTipText(), "点踩失败");
  EXPECT_EQ(GameDataManager::likeDic[11], 1);
}

TEST_F(ChooseLevelOnlineTest, UploadTakesTheServerIdOrTellsWhyNot) {
  StartOnline();
  OpenOwnListWithOneClearedLevel("Mine");
  const std::string upload = std::string(kBrowser) + "CreatorMapRoot/UploadButton";

  struct Case {
    const char* payload;
    const char* tip;
  };
  // The leading 2 marks an error and the rest is the text UploadErrorTip looks up. The fourth text
  // is unknown to it and gets the general tip; the last case goes through the no-data handler
  // instead.
  const Case refused[] = {
      {"2LevelStr Repeated", "服务器已有相同内容的关卡，请稍作修改再上传"},
      {"2Creator Id Verify Failed", "Id校验错误，请新建上传关卡"},
      {"2MaxLevelCount", "关卡数量达到上限"},
      {"2Record Verify Failed", "上传失败，请重试"},
      {"1", "没有数据"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.payload);
    levels.Answer("set_level", c.payload);
    Press(upload);
    Settle();
    EXPECT_EQ(TopTipText(), GameTools::GetTranslation(c.tip));
    CloseTips();
    // Refused uploads leave the level without an id, so every case starts from the same state.
    EXPECT_FALSE(GameDataManager::creatorLevelDataList[0].mapData->levelId) << "the local level is unchanged";
  }

  // The server sends back the level it received with id 501 added, so the answer parses as a
  // complete stored level.
  levels.On("set_level", [](const test::FakeLevelServer::Call& call) {
    auto net = nlohmann::json::parse(call.json).get<NetLevelData>();
    net.Id = 501;
    return std::optional<std::string>("0" + test::FakeLevelServer::WireJson(nlohmann::ordered_json(net).dump()));
  });
  Press(upload);
  Settle();
  const auto sent = nlohmann::json::parse(levels.Last("set_level").json).get<NetLevelData>();
  EXPECT_EQ(sent.CreatorId, GameDataManager::playerData.playerId);
  EXPECT_EQ(sent.Creator, GameDataManager::playerData.playerName);
  EXPECT_EQ(sent.Title, "Mine");
  // The reference is taken only after the answer, since handling an upload may erase entries and
  // so move the others.
  const CreatorLevelData& after = GameDataManager::creatorLevelDataList[0];
  EXPECT_EQ(after.mapData->levelId, "501");
  EXPECT_FALSE(after.isChanged);
  // The success tip is still on top, as the tips that follow it wait for its callback.
  EXPECT_EQ(TopTipText(), "上传成功");
  EXPECT_EQ(GameDataManager::playerData.uploadLevels, std::vector<int32_t>{501});
  EXPECT_EQ(GameDataManager::playerData.uploadLevelCount, 1);
  EXPECT_TRUE(GameDataManager::playerData.isCreator);
  // Uploading marks the level as passed, tried and unlocked, with the id entered exactly once in
  // each list.
  for (const auto* ids : {&GameDataManager::passedLevelIds, &GameDataManager::tryLevelIds, &GameDataManager::unlockRecordIds}) {
    EXPECT_EQ(std::count(ids->begin(), ids->end(), 501), 1);
  }
}

TEST_F(ChooseLevelOnlineTest, TheOwnListFollowsTheServer) {
  StartOnline();
  CreatorLevelData uploaded;
  uploaded.mapData = Level(WinGrid(), "301");
  // Level 301 starts out flagged as changed although its tiles match the server's, so the merge
  // has to clear the flag, not just set it.
  uploaded.isChanged = true;
  CreatorLevelData edited;
  // The different grid argument stands for an edit made after the upload of 302.
  edited.mapData = Level(WinGrid(7), "302");
  GameDataManager::creatorLevelDataList = {uploaded, edited};
  GameDataManager::guide.creatorTip = true;
  // The server holds 301 as it is here, 302 as it was before the edit, and 303 the device lost.
  auto server301 = nlohmann::json::parse(NetLevelJson(301));
  server301["LikeCount"] = 4;
  server301["DislikeCount"] = 1;
  server301["TotalLike"] = 3;
  const std::string answer = "[" + server301.dump() + "," + NetLevelJson(302) + "," + NetLevelJson(303) + "]";
  levels.Answer("get_levels_of_creator", "0" + test::FakeLevelServer::WireJson(answer));
  ui->OnCreatorLevelButtonClick();
  Settle();
  // The request asks for the levels of the current player by id.
  EXPECT_EQ(levels.Last("get_levels_of_creator").query.at("id"), GameDataManager::playerData.playerId.value_or(""));
  const auto& own = GameDataManager::creatorLevelDataList;
  // Two levels are matched by id and one is appended, so the list grows from two to three and the
  // first two keep their places.
  ASSERT_EQ(own.size(), 3u);
  EXPECT_EQ(own[0].mapData->likeCount, 4);
  EXPECT_EQ(own[0].mapData->totalLike, 3);
  EXPECT_FALSE(own[0].isChanged);
  EXPECT_TRUE(own[1].isChanged) << "its tiles differ from the uploaded level";
  EXPECT_EQ(own[2].mapData->levelId, "303");
  EXPECT_TRUE(own[2].isPassed && own[2].isBirthPointReady && own[2].isWinPointReady);
  // The merge does not set this flag on an added level, so what shows here is the initial value.
  EXPECT_TRUE(own[2].isChanged);
}

TEST_F(ChooseLevelOnlineTest, AnUploadAnsweredAfterARefreshThatAlreadyListsItLeavesOneCopy) {
  StartOnline();
  const CreatorLevelData own = OpenOwnListWithOneClearedLevel();

  // The server has stored the upload by the time it answers the refresh,
  // which is answered first.
  levels.Answer("get_levels_of_creator", "0" + test::FakeLevelServer::WireJson("[" + NetLevelJson(501) + "]"));
  levels.Answer("set_level", LevelAnswer(501));
  // The refresh goes out first and the upload follows before Settle, so both requests are pending
  // together. The local level has no id yet, so the refresh adds 501 as a second entry, which the
  // upload's answer must then remove.
  Browser().RefreshCreatorLevels();
  Press(std::string(kBrowser) + "CreatorMapRoot/UploadButton");
  Settle();
  ASSERT_EQ(levels.Count("set_level"), 1);
  const auto& list = GameDataManager::creatorLevelDataList;
  ASSERT_EQ(list.size(), 1u) << "the level is in the own list once";
  // Compares pointers and not contents, because the server's copy could carry the same tiles.
  EXPECT_EQ(list[0].mapData, own.mapData) << "the copy kept is the uploaded one";
  EXPECT_EQ(list[0].mapData->levelId, "501");
}

TEST_F(ChooseLevelOnlineTest, TheFindDialogShowsOneFoundLevelAndBackReturnsToTheRandomList) {
  StartOnline();
  levels.Answer("get_random_levels", LevelsAnswer({1}));
  // Id 404 stands for an unknown level and 500 for a failing server; any other id is answered with
  // a level of that id.
  levels.On("get_level_by_id", [this](const test::FakeLevelServer::Call& call) -> std::optional<std::string> {
    const std::string& id = call.query.at("id");
    if (id == "404") return "1";
    if (id == "500") return "2Server Error";
    return LevelAnswer(std::stoi(id));
  });
  OpenRandomList();
  Press(std::string(kBrowser) + "NetMapRoot/FindButton");
  auto& find = *driver.Find("Canvas/FindLevelPanel")->GetComponent<FindLevelPanel>();
  EXPECT_TRUE(find.gameObject().activeSelf());
  // Input of nothing but spaces must not reach the server.
  find.input->SetText("   ");
  Press("Canvas/FindLevelPanel/Box/FindButton");
  Settle();
  EXPECT_EQ(levels.Count("get_level_by_id"), 0);
  // An unknown id and a failed request both tell the player and keep the dialog.
  for (const auto& [id, tip] : {std::pair{"404", "没有数据"}, std::pair{"500", "获取数据失败"}}) {
    find.input->SetText(id);
    Press("Canvas/FindLevelPanel/Box/FindButton");
    Settle();
    EXPECT_EQ(TopTipText(), tip) << id;
    CloseTips();
    EXPECT_TRUE(find.gameObject().activeSelf());
  }
  Button& refresh = *driver.Find(std::string(kBrowser) + "NetMapRoot/RefreshRandomLevelButton")->GetComponent<Button>();
  EXPECT_TRUE(refresh.interactable());
  // The dialog is still open from the failed tries, so the first round does not press the find
  // button. The second round reopens it while a found level is on display, which checks that a new
  // result replaces the old one.
  for (const char* id : {"12", "13"}) {
    if (!find.gameObject().activeSelf()) Press(std::string(kBrowser) + "NetMapRoot/FindButton");
    find.input->SetText(id);
    Press("Canvas/FindLevelPanel/Box/FindButton");
    Settle();
    EXPECT_EQ(control->levelType, LevelType::Find);
    EXPECT_EQ(generator->findMapData->levelId, id);
    EXPECT_EQ(Browser().LevelCount(), 1);
    EXPECT_FALSE(find.gameObject().activeSelf());
    EXPECT_FALSE(refresh.interactable()) << "a found level has no random list to refresh";
  }
  // Going back must restore the random list type, and with it the refresh button that a found
  // level disables.
  Press(std::string(kBrowser) + "NetMapRoot/FindButton");
  Press("Canvas/FindLevelPanel/Box/BackButton");
  EXPECT_EQ(control->levelType, LevelType::Net);
  EXPECT_FALSE(find.gameObject().activeSelf());
  EXPECT_TRUE(refresh.interactable());
}

TEST_F(ChooseLevelOnlineTest, AnOpenCommentPanelFollowsTheSelection) {
  StartOnline();
  levels.Answer("get_random_levels", LevelsAnswer({21, 22}));
  levels.Answer("get_comment_new", "0[]");
  OpenRandomList();
  Browser().OnCommentButtonClick();
  Settle();
  auto& comments = *driver.Find("Canvas/CommentPanel")->GetComponent<CommentPanel>();
  // The first id is remembered instead of being written out, because the random list may show 21
  // and 22 in either order.
  const std::string first = comments.levelId;
  ASSERT_FALSE(first.empty());
  Browser().OnItemUiClick(1);
  Settle();
  EXPECT_NE(comments.levelId, first);
  // One request comes from opening the panel and one from following the selection.
  EXPECT_EQ(levels.Count("get_comment_new"), 2);
}

}  // namespace
}  // namespace leapgrid::testing
