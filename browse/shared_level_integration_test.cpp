// Two game installations on one machine share a level through the real
// leapgrid-services, started on a free loopback port with its own storage:
// one uploads a level it cleared, the other finds it by id into a favourite
// list, plays and clears it, likes it and comments on it; the first then sees
// the counts, its creator ranking and the comment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "browse/choose_favorite_panel.h"
#include "browse/comment_panel.h"
#include "browse/installation_fixture.h"
#include "cloud/leaderboard_panel.h"
#include "platform/store/scoped_temp_folder.h"
#include "platform/ui/input_field.h"
#include "play/game_control.h"
#include "play/sim/player.h"
#include "server/server_request.h"
#include "server/server_request_test_fixture.h"
#include "services/app/service_process.h"

namespace leapgrid::testing {
namespace {

TEST(SharedLevelIntegrationTest, TwoInstallationsShareALevelThroughTheRealService) {
  ScopedTempFolder serviceData("leapgrid-service");
  ScopedTempFolder folderA("leapgrid-install-a");
  ScopedTempFolder folderB("leapgrid-install-b");
  services::testing::ServiceProcess service({"--data-dir", serviceData.path().string()});
  ::setenv(ServerRequest::kUrlEnvironment, ("http://127.0.0.1:" + std::to_string(service.port())).c_str(), 1);

  // A uploads a level it cleared: run right to the exit, no jump needed.
  std::string levelId;
  std::string makerId;
  std::string makerName;
  {
    Installation a(folderA.path());
    makerId = a.PlayerId();
    makerName = GameDataManager::playerData.playerName.value_or("");
    const MapData level = RunRightLevel("Run right");
    NetLevelData net = level.MapDataToNetLevelData();
    net.Creator = makerName;
    net.CreatorId = makerId;
    test::Outcomes upload;
    ServerRequest::Instance->AddLevel(net, upload.Handlers());
    ASSERT_TRUE(a.Await([&] { return upload.total() > 0; }));
    ASSERT_EQ(upload.data.size(), 1u) << (upload.error.empty() ? "" : upload.error[0]);
    const auto stored = nlohmann::json::parse(upload.data[0]).get<NetLevelData>();
    ASSERT_GT(stored.Id, 0);
    levelId = std::to_string(stored.Id);
  }

  // B finds it by id into its default favourite list, plays and clears it,
  // likes it in the end-of-level prompt and comments on it.
  const std::string lists = "Canvas/ChooseFavoritePanel/Box/";
  {
    Installation b(folderB.path());
    ASSERT_NE(b.PlayerId(), makerId);
    // As the start screen's favourites button does.
    b.ui().startPanel.Get()->SetActive(false);
    b.ui().playerTopData.Get()->SetActive(false);
    b.ui().chooseFavoritePanel->Show();
    b.Frame();
    auto& favourites = *b.driver().Find("Canvas/ChooseFavoritePanel")->GetComponent<ChooseFavoritePanel>();
    ASSERT_TRUE(b.Click(lists + "DefaultPanel/FavoriteEnterButton")) << b.driver().lastFailure();
    favourites.favoriteLevelIdInput->SetText(levelId);
    ASSERT_TRUE(b.Click(lists + "DetailPanel/FavoriteAddLevelConfirmButton"));
    ASSERT_TRUE(b.Await([&] { return !GameDataManager::favoriteLevels[0].levelIds.empty(); }));
    EXPECT_EQ(b.TextOf(lists + "DetailPanel/Level0/Id"), "ID:" + levelId);

    ASSERT_TRUE(b.Click(lists + "DetailPanel/LevelEnterButton"));
    ASSERT_TRUE(b.Await([&] { return b.control().levelType == LevelType::Favorite && b.control().player.Get(); }));
    while (b.Answer("Close")) {
    }  // first-run hints
    ASSERT_TRUE(b.Click("Canvas/LevelPanel/StartButton")) << b.driver().lastFailure();
    ASSERT_TRUE(b.Await([&] { return b.control().isGameEnd; }));
    ASSERT_TRUE(b.Answer("Close")) << "the clear tip with the level id";
    ASSERT_TRUE(b.Await([&] { const GameObject* p = b.ui().gameEndLike.Get(); return p && p->activeInHierarchy(); }));
    ASSERT_TRUE(b.Click("Canvas/LoadingPanel/GameEndLike/GameEndLikeButton")) << b.driver().lastFailure();
    const int32_t id = std::stoi(levelId);
    ASSERT_TRUE(b.Await([&] { return GameDataManager::likeDic[id] == 1; })) << "the server took the like";
    b.Await([] { return false; }, 120);

    b.ui().commentPanel->Show(levelId);
    b.Frame();
    auto& comments = *b.driver().Find("Canvas/CommentPanel")->GetComponent<CommentPanel>();
    ASSERT_TRUE(b.Await([&] { return comments.tempCommentsDic.contains(levelId); }));
    comments.commentInput->SetText("Nice and short \"run\"");
    ASSERT_TRUE(b.Click("Canvas/CommentPanel/Box/AddCommentButton")) << b.driver().lastFailure();
    ASSERT_TRUE(b.Await([&] { return comments.tempCommentsDic[levelId] && comments.tempCommentsDic[levelId]->size() == 1; }));
  }

  // A sees the counts, its creator ranking and the comment.
  {
    Installation a(folderA.path());
    ASSERT_EQ(a.PlayerId(), makerId) << "the installation kept its player";
    test::Outcomes found;
    ServerRequest::Instance->GetLevelById(levelId, found.Handlers());
    ASSERT_TRUE(a.Await([&] { return found.total() > 0; }));
    ASSERT_EQ(found.data.size(), 1u);
    const auto level = nlohmann::json::parse(found.data[0]);
    EXPECT_EQ(level.at("LikeCount"), 1);
    EXPECT_EQ(level.at("TotalLike"), 1);
    EXPECT_EQ(level.at("PlayCount"), 1);
    EXPECT_EQ(level.at("PassCount"), 1);

    GameObject& board = *a.ui().leaderboardPanel.Get();
    board.SetActive(true);
    auto& ranking = *board.GetComponent<LeaderboardPanel>();
    ASSERT_TRUE(a.Await([&] { return !ranking.playerScoreList.empty(); }));
    EXPECT_EQ(ranking.playerScoreList[0].PassedLevelCount, 1) << "B's clear counts in the player ranking";
    // The board's own score requests hold the touch lock for a while: press once it is free.
    ASSERT_TRUE(a.Await([&] { return !a.ui().IsStopTouch(); }));
    ASSERT_TRUE(a.Click("Canvas/LeaderboardPanel/Box/RightTypeArrow")) << a.driver().lastFailure();
    ASSERT_TRUE(a.Await([&] { return !ranking.creatorScoreList.empty(); }));
    EXPECT_EQ(ranking.creatorScoreList[0].CreatorId, makerId);
    EXPECT_EQ(ranking.creatorScoreList[0].TotalLike, 1);
    a.Await([] { return false; }, 60);
    const std::string own = "Canvas/LeaderboardPanel/Box/Self/LeaderboardItem/";
    EXPECT_EQ(a.TextOf(own + "Index"), "NO.1");
    EXPECT_EQ(a.TextOf(own + "Count"), "1");
    board.SetActive(false);

    a.ui().commentPanel->Show(levelId);
    auto& comments = *a.driver().Find("Canvas/CommentPanel")->GetComponent<CommentPanel>();
    ASSERT_TRUE(a.Await([&] { return comments.tempCommentsDic.contains(levelId); }));
    EXPECT_NE(a.TextOf("Canvas/CommentPanel/Box/CommentsView/CommentsText").find("Nice and short \"run\""), std::string::npos);
  }
  ::unsetenv(ServerRequest::kUrlEnvironment);
}

}  // namespace
}  // namespace leapgrid::testing
