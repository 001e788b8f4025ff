// The game's level server client against the real leapgrid-services program:
// two players share a level through ServerRequest over libcurl.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "data/game_data_manager.h"
#include "level/net_level_data.h"
#include "level/server_records.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/net/curl_http_client.h"
#include "platform/services/content_root.h"
#include "platform/store/scoped_temp_folder.h"
#include "server/server_request.h"
#include "server/server_request_test_fixture.h"
#include "services/app/service_process.h"
#include "ui/ui_manager.h"

namespace leapgrid::test {
namespace {

// Runs one service process on a temporary data folder and one engine with the libcurl client. Both
// players act through the same ServerRequest; As decides who is speaking.
class LevelServerEndToEnd : public ::testing::Test {
 protected:
  // The environment variable outranks the configured address in ServerRequest::Url, so it is
  // cleared; a value left in the shell would send the test to another server.
  LevelServerEndToEnd() : service({"--data-dir", data.path().string()}) {
    ::unsetenv(ServerRequest::kUrlEnvironment);
    http.Attach(engine);
    GameDataManager::overrideGameData.serverUrl = "http://127.0.0.1:" + std::to_string(service.port());
    ui = &engine.scene().CreateGameObject("UiManager").AddComponent<UiManager>();
    request = &engine.scene().CreateGameObject("ServerRequest").AddComponent<ServerRequest>();
    As("ann", "Ann");
  }

  // Send reads the global playerData for its Player-Id header, so a switch counts for requests
  // started afterwards.
  void As(const char* id, const char* name) {
    GameDataManager::playerData.playerId = id;
    GameDataManager::playerData.playerName = name;
  }

  // Runs frames, letting real time pass for the network, until the request's handler ran.
  Outcomes Wait(const std::function<void(ServerHandlers)>& send) {
    Outcomes outcomes;
    send(outcomes.Handlers());
    // Ends at the first handler call. A request that calls none fails the expectation below after
    // 600 frames, at least 1.2 s of sleeping, instead of hanging the test.
    for (int frame = 0; frame < 600 && outcomes.total() == 0; ++frame) {
      RunFrames(engine, clock, 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(outcomes.total(), 1u);
    return outcomes;
  }

  // Returns a value, so it cannot use ASSERT. On failure it shows the first error payload and
  // returns an empty string, which makes a caller's JSON parse throw.
  static std::string Single(const Outcomes& outcomes) {
    EXPECT_EQ(outcomes.data.size(), 1u) << (outcomes.error.empty() ? "" : outcomes.error[0]);
    return outcomes.data.empty() ? std::string() : outcomes.data[0];
  }

  // Declaration order matters: data is built before service, whose arguments name its path, and is
  // destroyed after it. The clock likewise comes before the engine built on it.
  ScopedTempFolder data{"leapgrid-e2e"};
  services::testing::ServiceProcess service;
  ManualClock clock;
  Engine engine{clock};
  CurlHttpClient http;
  UiManager* ui = nullptr;
  ServerRequest* request = nullptr;
};

// The steps build on each other: Ann's upload yields the Id that Bob's requests use, and the
// ranking at the end counts his one play, one like and one pass.
TEST_F(LevelServerEndToEnd, TwoPlayersShareALevel) {
  std::ifstream in(ContentPath("levels/test/hazards.json"));
  const nlohmann::json golden = nlohmann::json::parse(in);
  NetLevelData upload;
  upload.Title = "Ann's spikes";
  upload.LevelStr = golden.at("levelStr");
  upload.Record = golden.at("record");
  upload.Creator = "Ann";
  upload.CreatorId = "ann";

  const NetLevelData stored =
      nlohmann::json::parse(Single(Wait([&](ServerHandlers h) { request->AddLevel(upload, std::move(h)); })))
          .get<NetLevelData>();
  ASSERT_GT(stored.Id, 0);
  EXPECT_EQ(stored.Title, "Ann's spikes");
  // The same upload again must be refused by the server itself: its code arrives as the onError
  // payload, whereas a failed transfer would give an empty one.
  const Outcomes again = Wait([&](ServerHandlers h) { request->AddLevel(upload, std::move(h)); });
  ASSERT_EQ(again.error.size(), 1u);
  EXPECT_EQ(again.error[0], "LevelStr Repeated");

  As("bob", "Bob");
  const std::string id = std::to_string(stored.Id);
  const nlohmann::json found =
      nlohmann::json::parse(Single(Wait([&](ServerHandlers h) { request->GetLevelById(id, std::move(h)); })));
  EXPECT_EQ(found.at("Id"), stored.Id);
  Single(Wait([&](ServerHandlers h) { request->AddLevelPlayCount(id, std::move(h)); }));
  Single(Wait([&](ServerHandlers h) { request->AddLike(id, 1, std::move(h), true); }));
  Single(Wait([&](ServerHandlers h) { request->AddLevelPass(stored.Id, std::move(h)); }));
  CommentItem comment;
  comment.LevelId = stored.Id;
  comment.PlayerId = "bob";
  comment.Player = "Bob";
  // Non-ASCII text and quotes check that packing, form escaping and the envelope's unescaping
  // leave the content unchanged.
  comment.Content = "好关卡 \"nice\"";
  comment.Time = DateTime::UtcNow();
  const nlohmann::json comments =
      nlohmann::json::parse(Single(Wait([&](ServerHandlers h) { request->SetLevelComment(comment, std::move(h)); })));
  ASSERT_EQ(comments.size(), 1u);
  EXPECT_EQ(comments[0].at("Content"), "好关卡 \"nice\"");

  const nlohmann::json rank =
      nlohmann::json::parse(Single(Wait([&](ServerHandlers h) { request->GetLevelWeekLikeRank(std::move(h)); })));
  ASSERT_EQ(rank.size(), 1u);
  EXPECT_EQ(rank[0].at("LikeCount"), 1);
  EXPECT_EQ(rank[0].at("PlayCount"), 1);
  EXPECT_EQ(rank[0].at("PassCount"), 1);
  EXPECT_FALSE(ui->stopTouhId.size() > 0) << "the touch lock outlived the requests";
}

}  // namespace
}  // namespace leapgrid::test
