// The level browser against the real leapgrid-services, two installations
// taking turns: A uploads its cleared own level from the browser (and learns
// why a copy is refused); B meets it in the random list, finds it by id,
// votes on it, sees it in the week's ranking with the counts the server
// keeps and comments on it from there; A's own list then shows the like.
#include <gtest/gtest.h>

#include <cstdlib>

#include "browse/choose_level_panel.h"
#include "browse/comment_panel.h"
#include "browse/find_level_panel.h"
#include "browse/installation_fixture.h"
#include "data/creator_level_data.h"
#include "platform/store/scoped_temp_folder.h"
#include "platform/ui/input_field.h"
#include "play/game_control.h"
#include "play/sim/map_generator.h"
#include "server/server_request.h"
#include "server/server_request_test_fixture.h"
#include "services/app/service_process.h"

namespace leapgrid::testing {
namespace {

constexpr const char* kBrowser = "Canvas/ChooseLevelPanel/";

CreatorLevelData ClearedOwnLevel(const std::string& title) {
  CreatorLevelData own;
  own.mapData = std::make_shared<MapData>(RunRightLevel(title));
  own.isPassed = own.isBirthPointReady = own.isWinPointReady = true;
  return own;
}

ChooseLevelPanel& Browser(Installation& game) {
  return *game.driver().Find("Canvas/ChooseLevelPanel")->GetComponent<ChooseLevelPanel>();
}

TEST(BrowserServiceIntegrationTest, TheBrowserSharesVotesRanksFindsAndCommentsThroughTheRealService) {
  ScopedTempFolder serviceData("leapgrid-service");
  ScopedTempFolder folderA("leapgrid-install-a");
  ScopedTempFolder folderB("leapgrid-install-b");
  services::testing::ServiceProcess service({"--data-dir", serviceData.path().string()});
  ::setenv(ServerRequest::kUrlEnvironment, ("http://127.0.0.1:" + std::to_string(service.port())).c_str(), 1);

  std::string levelId;
  std::string makerName;
  {
    Installation a(folderA.path());
    makerName = GameDataManager::playerData.playerName.value_or("");
    GameDataManager::creatorLevelDataList = {ClearedOwnLevel("Mine"), ClearedOwnLevel("Copy")};
    GameDataManager::guide.creatorTip = true;
    a.ui().OnCreatorLevelButtonClick();
    // The own list's refresh answers first, so it cannot meet the upload it would otherwise add twice.
    ASSERT_TRUE(a.Settle());
    ASSERT_TRUE(a.Click(std::string(kBrowser) + "CreatorMapRoot/UploadButton")) << a.driver().lastFailure();
    ASSERT_TRUE(a.Await([] { return GameDataManager::creatorLevelDataList[0].mapData->levelId.has_value(); }));
    levelId = *GameDataManager::creatorLevelDataList[0].mapData->levelId;
    EXPECT_EQ(a.TopTip(), "上传成功");
    while (a.Answer("Close")) {
    }  // and the two tips about replays that follow the first upload
    EXPECT_EQ(GameDataManager::playerData.uploadLevels, std::vector<int32_t>{std::stoi(levelId)});

    // The same tiles again are refused, and the copy stays local.
    Browser(a).OnItemUiClick(1);
    ASSERT_TRUE(a.Click(std::string(kBrowser) + "CreatorMapRoot/UploadButton"));
    ASSERT_TRUE(a.Await([&] { return !a.TopTip().empty(); }));
    EXPECT_EQ(a.TopTip(), "服务器已有相同内容的关卡，请稍作修改再上传");
    EXPECT_FALSE(GameDataManager::creatorLevelDataList[1].mapData->levelId);
    a.Answer("Close");
  }

  {
    Installation b(folderB.path());
    GameDataManager::guide.refreshRandomLevelsTip = true;
    b.ui().OnNetLevelButtonClick();
    ASSERT_TRUE(b.Await([] { return !GameDataManager::netMapDataList.empty(); })) << "the empty random list is fetched";
    EXPECT_EQ(GameDataManager::netMapDataList[0]->levelId, levelId);
    const std::string detail = std::string(kBrowser) + "NetLevelDetail/";
    EXPECT_EQ(b.TextOf(detail + "CreatorText"),
              "作者:" + makerName + "\n关卡Id:" + levelId + "\n游玩次数:0 通关次数:0 通关率:0%");
    ASSERT_TRUE(b.Click(detail + "LikeButton"));
    EXPECT_EQ(b.TopTip(), "不满足评价条件") << "only a played level takes a vote";
    b.Answer("Close");

    // The server counts a play; the refreshed list shows it.
    test::Outcomes played;
    ServerRequest::Instance->AddLevelPlay(std::stoi(levelId), played.Handlers());
    ASSERT_TRUE(b.Await([&] { return played.total() > 0; }));
    GameDataManager::tryLevelIds.push_back(std::stoi(levelId));
    ASSERT_TRUE(b.Click(std::string(kBrowser) + "NetMapRoot/RefreshRandomLevelButton"));
    ASSERT_TRUE(b.Await([&] { return b.TopTip() == "新的关卡列表已生成"; }));
    b.Answer("Close");
    EXPECT_EQ(b.TextOf(detail + "CreatorText"),
              "作者:" + makerName + "\n关卡Id:" + levelId + "\n游玩次数:1 通关次数:0 通关率:0%");

    // Find by id: an unknown id says so and keeps the dialog; the known one shows alone.
    auto& find = *b.driver().Find("Canvas/FindLevelPanel")->GetComponent<FindLevelPanel>();
    ASSERT_TRUE(b.Click(std::string(kBrowser) + "NetMapRoot/FindButton"));
    find.input->SetText("999999");
    ASSERT_TRUE(b.Click("Canvas/FindLevelPanel/Box/FindButton"));
    ASSERT_TRUE(b.Await([&] { return !b.TopTip().empty(); }));
    EXPECT_EQ(b.TopTip(), "没有数据");
    b.Answer("Close");
    EXPECT_TRUE(find.gameObject().activeSelf());
    find.input->SetText(levelId);
    ASSERT_TRUE(b.Click("Canvas/FindLevelPanel/Box/FindButton"));
    ASSERT_TRUE(b.Await([&] { return b.control().levelType == LevelType::Find; }));
    EXPECT_EQ(MapGenerator::Instance->findMapData->levelId, levelId);
    EXPECT_FALSE(find.gameObject().activeSelf());

    // A dislike, then a like: the server's net vote ends at +1.
    ASSERT_TRUE(b.Click(detail + "DislikeButton"));
    ASSERT_TRUE(b.Await([&] { return b.TopTip() == "点踩成功"; }));
    b.Answer("Close");
    ASSERT_TRUE(b.Click(detail + "LikeButton"));
    ASSERT_TRUE(b.Await([&] { return b.TopTip() == "点赞成功"; }));
    b.Answer("Close");
    EXPECT_EQ(GameDataManager::likeDic[std::stoi(levelId)], 1);

    // The week's ranking holds it, with its likes; its comments are reached from there.
    ASSERT_TRUE(b.Click(std::string(kBrowser) + "BackButton"));
    EXPECT_EQ(b.control().levelType, LevelType::Net);
    ASSERT_TRUE(b.Click(std::string(kBrowser) + "NetMapRoot/RankButton"));
    ASSERT_TRUE(b.Await([] { return !GameDataManager::rankMapDataList.empty(); }));
    EXPECT_EQ(b.TextOf(std::string(kBrowser) + "RankItemRoot/Item_0/CreatorText"), makerName);
    EXPECT_EQ(b.TextOf(detail + "CreatorText"), "关卡Id:" + levelId + "\n点赞:1\n游玩次数:1 通关次数:0 通关率:0%");
    ASSERT_TRUE(b.Click(std::string(kBrowser) + "RankMapRoot/RankCommentButton"));
    auto& comments = *b.driver().Find("Canvas/CommentPanel")->GetComponent<CommentPanel>();
    ASSERT_TRUE(b.Await([&] { return comments.tempCommentsDic.contains(levelId); }));
    EXPECT_EQ(b.TextOf("Canvas/CommentPanel/Box/CommentsCount"), "评论列表:(0)");
    comments.commentInput->SetText("Found it in the ranking");
    ASSERT_TRUE(b.Click("Canvas/CommentPanel/Box/AddCommentButton"));
    ASSERT_TRUE(b.Await([&] { return b.TextOf("Canvas/CommentPanel/Box/CommentsCount") == "评论列表:(1)"; }));
    EXPECT_NE(b.TextOf("Canvas/CommentPanel/Box/CommentsView/CommentsText").find("Found it in the ranking"), std::string::npos);
  }

  // A's own list takes the like from the server.
  {
    Installation a(folderA.path());
    GameDataManager::guide.creatorTip = true;
    a.ui().OnCreatorLevelButtonClick();
    ASSERT_TRUE(a.Await([] { return GameDataManager::creatorLevelDataList[0].mapData->totalLike == 1; }));
    EXPECT_EQ(GameDataManager::creatorLevelDataList.size(), 2u) << "nothing is added twice";
    EXPECT_FALSE(GameDataManager::creatorLevelDataList[0].isChanged);
    EXPECT_EQ(a.TextOf(std::string(kBrowser) + "CreatorMapRoot/LikeText"), "1");
  }
  ::unsetenv(ServerRequest::kUrlEnvironment);
}

}  // namespace
}  // namespace leapgrid::testing
