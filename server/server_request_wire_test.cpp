// ServerRequest over real sockets: libcurl against a small HTTP server that
// speaks the level server's wire form.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "data/game_data_manager.h"
#include "level/compress_string.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/loopback_test_servers.h"
#include "platform/net/url_escape.h"
#include "server/server_request.h"
#include "server/server_request_test_fixture.h"

namespace leapgrid {
namespace {

// Sends a level comment and a level look-up through ServerRequest and CurlHttpClient to an HTTP
// server in this process. The server's handlers unpack each request, check it and pack an answer
// whose leading digit selects the outcome: here 0 ends in the data handler and 1 in noData. The
// test pumps engine frames until both requests have an outcome, then compares what came back with
// what was sent.
TEST(ServerRequestWireTest, PackedBodiesAndAnswersCrossRealSockets) {
  test::LoopbackHttpServer server([](httplib::Server& s) {
    s.Post("/set_comment_new", [](const httplib::Request& req, httplib::Response& res) {
      const std::string json = CompressString::GetDatasetByString(FormUnescape(req.body).value_or(""), UnpackLimit::kServerMessage);
      const auto comment = nlohmann::json::parse(json).get<CommentItem>();
      const bool typed = req.get_header_value("Content-Type") == "text/json;charset=utf-8";
      // The digit is not part of the JSON: by the time the data handler gets the text, it is gone
      // and the rest parses as an array.
      const std::string answer = typed ? "0" + nlohmann::json(std::vector<CommentItem>{comment}).dump() : "2bad type";
      res.set_content(CompressString::GetStringByDataset(answer), "text/plain");
    });
    s.Get("/get_level_by_id", [](const httplib::Request& req, httplib::Response& res) {
      // The id holds blanks and an ampersand; sent unescaped, the parameter would end at the
      // ampersand and the comparison would fail.
      res.set_content(CompressString::GetStringByDataset(req.get_param_value("id") == "7 & 8" ? "1" : "2"), "text/plain");
    });
  });
  Engine engine;
  CurlHttpClient http;
  http.Attach(engine);
  GameDataManager::overrideGameData.serverUrl = server.Url();
  ::unsetenv(ServerRequest::kUrlEnvironment);
  auto& request = engine.scene().CreateGameObject("ServerRequest").AddComponent<ServerRequest>();

  CommentItem comment;
  comment.LevelId = 7;
  comment.Content = "跳得好 + / = &";
  test::Outcomes posted;
  test::Outcomes found;
  request.SetLevelComment(comment, posted.Handlers());
  request.GetLevelById("7 & 8", found.Handlers());
  // The deadline turns a lost answer into a failed assertion instead of an endless loop.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((posted.total() == 0 || found.total() == 0) && std::chrono::steady_clock::now() < giveUp) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(posted.data.size(), 1u) << "errors: " << posted.error.size();
  const auto back = nlohmann::json::parse(posted.data[0]).get<std::vector<CommentItem>>();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].Content, comment.Content);
  EXPECT_EQ(found.noData, std::vector<std::string>{""});
}

}  // namespace
}  // namespace leapgrid
