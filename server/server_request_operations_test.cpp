/*
 * Drives the operations against a fake level server and checks what arrives there: endpoint,
 * method, query or JSON body, player id and touch lock. The fixture supplies the component under
 * test, the fake server and the HTTP double, and time moves only when a test asks for frames. One
 * table covers the request shapes; two further tests cover calls that must send nothing and the
 * escaping of packed bodies. A new operation needs a row in the table, and a guard in the second
 * test if it can decline to send.
 */
#include <gtest/gtest.h>

#include <functional>

#include "level/compress_string.h"
#include "level/net_level_data.h"
#include "platform/net/url_escape.h"
#include "server/server_request_test_fixture.h"

namespace leapgrid {
namespace {

using Call = test::FakeLevelServer::Call;

class ServerOperationsTest : public test::ServerRequestFixture {};

TEST_F(ServerOperationsTest, EveryOperationSendsItsEndpointAndShape) {
  // Declared before the table because its row captures it by reference. The three times are left
  // unset, and the expected JSON reads them back from this object, so the row holds whatever their
  // defaults are.
  NetLevelData level;
  level.Title = "Saw Run";
  level.LevelStr = "H4sI";
  level.Creator = "Player_4f0c";
  level.CreatorId = "4f0c2a";
  level.Record = "12,40";
  CommentItem comment;
  comment.LevelId = 12;
  comment.PlayerId = "4f0c2a";
  comment.Player = "Player_4f0c";
  // The quotes check that text typed by a player is escaped inside the JSON body.
  comment.Content = "nice \"saws\"";
  // Expected in the body as "12/24/2026 21:05:00": month first, 24-hour clock. A day above 12
  // makes a swap of day and month visible.
  comment.Time = DateTime(2026, 12, 24, 21, 5, 0);

  struct Case {
    // Serves both to set the fake server's answer and to look up the call that arrived.
    const char* action;
    std::function<void(ServerRequest&, ServerHandlers)> send;
    HttpMethod method;
    std::string id;    // the "id" query value; empty: no query
    std::string json;  // the POST body's JSON
    // Whether the touch lock must be held as soon as the operation returns.
    bool locked;
  };
  // Bodies are compared as text, so these rows fix field names and field order as well as values.
  // Where two methods share an endpoint, each has its own row: the two AddLike overloads differ in
  // sign and lock, and the two name changes in whose id they send.
  const Case cases[] = {
      {"get_random_levels", [](ServerRequest& r, ServerHandlers h) { r.GetRandomLevels(h); }, HttpMethod::Get, "", "", true},
      {"get_rank_level_0", [](ServerRequest& r, ServerHandlers h) { r.GetLevelTotalLikeRank(h); }, HttpMethod::Get, "", "", true},
      {"get_rank_level_1", [](ServerRequest& r, ServerHandlers h) { r.GetLevelTodayLikeRank(h); }, HttpMethod::Get, "", "", true},
      {"get_rank_level_2", [](ServerRequest& r, ServerHandlers h) { r.GetLevelYesterdayLikeRank(h); }, HttpMethod::Get, "", "", true},
      {"get_rank_level_3", [](ServerRequest& r, ServerHandlers h) { r.GetLevelWeekLikeRank(h); }, HttpMethod::Get, "", "", true},
      {"get_rank_level_4", [](ServerRequest& r, ServerHandlers h) { r.GetLevelMonthLikeRank(h); }, HttpMethod::Get, "", "", true},
      {"get_level_by_id", [](ServerRequest& r, ServerHandlers h) { r.GetLevelById("12 & b=3", h); }, HttpMethod::Get, "12 & b=3", "", true},
      {"get_levels_by_ids", [](ServerRequest& r, ServerHandlers h) { r.GetLevelsByIds({12, 34}, h); }, HttpMethod::Post, "", "[12,34]", true},
      {"get_levels_of_creator", [](ServerRequest& r, ServerHandlers h) { r.GetLevelsOfCreator("4f0c2a", h, false); }, HttpMethod::Get, "4f0c2a", "", false},
      {"set_level", [&](ServerRequest& r, ServerHandlers h) { r.AddLevel(level, h); }, HttpMethod::Post, "",
       R"({"Id":0,"Title":"Saw Run","LevelStr":"H4sI","LikeCount":0,"DislikeCount":0,"TotalLike":0,"Creator":"Player_4f0c","CreatorId":"4f0c2a","CreatTime":")" +
           level.CreatTime.ToString() + R"(","UploadTime":")" + level.UploadTime.ToString() + R"(","ModifyTime":")" +
           level.ModifyTime.ToString() + R"(","Weight":0,"Hard":0,"Record":"12,40","RecordFail":0})",
       true},
      {"add_like_new", [](ServerRequest& r, ServerHandlers h) { r.AddLike("12", -2, h, true); }, HttpMethod::Post, "", R"(["12","-2"])", true},
      {"add_like_new", [](ServerRequest& r, ServerHandlers h) { r.AddLike("12", 1, h); }, HttpMethod::Post, "", R"(["12","1"])", false},
      {"add_level_play", [](ServerRequest& r, ServerHandlers h) { r.AddLevelPlayCount("12", h); }, HttpMethod::Get, "12", "", false},
      {"add_level_play", [](ServerRequest& r, ServerHandlers h) { r.AddLevelPlay(12, h); }, HttpMethod::Get, "12", "", false},
      {"add_level_pass", [](ServerRequest& r, ServerHandlers h) { r.AddLevelPass(12, h); }, HttpMethod::Get, "12", "", false},
      {"add_recordfail", [](ServerRequest& r, ServerHandlers h) { r.AddRecordFail(12, -1, h); }, HttpMethod::Post, "", "[12,-1]", false},
      {"add_recordfail", [](ServerRequest& r, ServerHandlers) { r.AddRecordFailGM(12, 1); }, HttpMethod::Post, "", "[12,1]", false},
      {"get_collections", [](ServerRequest& r, ServerHandlers h) { r.GetCollections(h); }, HttpMethod::Get, "", "", true},
      {"get_comment_new", [](ServerRequest& r, ServerHandlers h) { r.GetLevelComment("12", h); }, HttpMethod::Get, "12", "", true},
      {"set_comment_new", [&](ServerRequest& r, ServerHandlers h) { r.SetLevelComment(comment, h); }, HttpMethod::Post, "",
       R"({"Id":0,"LevelId":12,"PlayerId":"4f0c2a","Player":"Player_4f0c","Content":"nice \"saws\"","Time":"12/24/2026 21:05:00"})", true},
      {"get_creator_rank_0", [](ServerRequest& r, ServerHandlers h) { r.GetCreatorTotalLikeRank(h); }, HttpMethod::Get, "", "", true},
      {"get_creator_rank_1", [](ServerRequest& r, ServerHandlers h) { r.GetCreatorLevelCountRank(h); }, HttpMethod::Get, "", "", true},
      {"get_creator_score", [](ServerRequest& r, ServerHandlers h) { r.GetCreatorScore("4f0c2a", h, true); }, HttpMethod::Get, "4f0c2a", "", true},
      {"get_player_rank_0", [](ServerRequest& r, ServerHandlers h) { r.GetPlayerTotalPassedLevelRank(h); }, HttpMethod::Get, "", "", true},
      {"get_player_score", [](ServerRequest& r, ServerHandlers h) { r.GetPlayerScore("4f0c2a", h); }, HttpMethod::Get, "4f0c2a", "", true},
      {"set_player_passed_level_count", [](ServerRequest& r, ServerHandlers h) { r.AddPlayerTotalPassedLevelCount(7, h); }, HttpMethod::Post, "",
       R"({"Id":0,"PlayerId":"4f0c2a","Player":"Player_4f0c","PassedLevelCount":7,"PlayAdsCount":0,"ModifyTime":")" +
           DateTime().ToString() + R"("})",
       false},
      {"set_player_passed_level_count", [](ServerRequest& r, ServerHandlers h) { r.SetPlayerPassedLevelCount(3, h); }, HttpMethod::Post, "",
       R"({"Id":0,"PlayerId":"4f0c2a","Player":"Player_4f0c","PassedLevelCount":3,"PlayAdsCount":0,"ModifyTime":")" +
           DateTime().ToString() + R"("})",
       false},
      {"change_name", [](ServerRequest& r, ServerHandlers h) { r.ChangePlayerName("Leaper", h, true); }, HttpMethod::Post, "", R"({"Id":"4f0c2a","Name":"Leaper"})", true},
      {"change_name", [](ServerRequest& r, ServerHandlers h) { r.ChangeName("other", "Leaper", h); }, HttpMethod::Post, "", R"({"Id":"other","Name":"Leaper"})", false},
      {"add_player_online_new", [](ServerRequest& r, ServerHandlers h) { r.AddPlayerOnline(h); }, HttpMethod::Post, "", R"({"Id":"4f0c2a"})", false},
      {"get_player_online_count", [](ServerRequest& r, ServerHandlers h) { r.GetPlayerOnlineCount(h); }, HttpMethod::Get, "", "", false},
      {"get_time", [](ServerRequest& r, ServerHandlers h) { r.GetTime(h); }, HttpMethod::Get, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // Endpoints repeat between rows. Without this the second "add_like_new" row would find two
    // calls where exactly one is expected.
    server.ClearCalls();
    // Type 0 with the payload "ok", so the request ends by an answer and not by the time-out.
    server.Answer(c.action, "0ok");
    test::Outcomes outcomes;
    c.send(*request, outcomes.Handlers());
    // Checked before any frame runs: the lock has to be taken within the call itself, or a second
    // tap in the same frame could get through.
    EXPECT_EQ(TouchLocked(), c.locked);
    Frame(10);
    // Fatal, since the next line needs a recorded call to look at. It also ends the test, so later
    // rows are not tried.
    ASSERT_EQ(server.Count(c.action), 1);
    const Call& call = server.Last(c.action);
    EXPECT_EQ(call.method, c.method);
    if (c.id.empty()) {
      EXPECT_TRUE(call.query.empty());
    } else {
      // Comparing the whole map also rules out extra keys. Sent unescaped, "12 & b=3" would split
      // at the "&" into an id of "12 " and a second argument.
      EXPECT_EQ(call.query, (std::map<std::string, std::string>{{"id", c.id}}));
    }
    EXPECT_EQ(call.json, c.json);
    // Holds for the ChangeName row too: its body names "other", while the request still identifies
    // the local player.
    EXPECT_EQ(call.playerId, "4f0c2a");
    if (c.method == HttpMethod::Post) {
      EXPECT_EQ(call.contentType, "text/json;charset=utf-8");
    }
    EXPECT_FALSE(TouchLocked());
  }
}

// Covers the early returns. The first call asks for the touch lock, so the final check shows that
// a declined call does not leave the lock held.
TEST_F(ServerOperationsTest, RequestsThatWouldChangeNothingAreNotSent) {
  server.ClearCalls();
  // Earlier traffic such as the presence ping may already be in the list, so the test compares
  // with this count and not with zero.
  const size_t before = http.sent().size();
  request->AddLike("12", 0, {}, true);
  for (const char* id : {"", " ", "0"}) request->AddLevelPlayCount(id, {});
  request->AddLevelPlay(0, {});
  request->AddLevelPass(0, {});
  request->AddPlayerTotalPassedLevelCount(0, {});
  // Gives a request that was started by mistake the frames it would need to show up.
  Frame(5);
  EXPECT_EQ(http.sent().size(), before);
  EXPECT_FALSE(TouchLocked());
}

TEST_F(ServerOperationsTest, BodiesReachTheServerFormEscaped) {
  // Some list whose packed text holds a Base64 "+", "/" or "=".
  server.Answer("get_levels_by_ids", "0[]");
  std::vector<int32_t> ids;
  std::string packed;
  // The empty text contains none of the characters, so the body runs at least once. The list then
  // grows as 0, 7919, 15838 and so on until its packed form contains one of them, which keeps the
  // test independent of the exact gzip output.
  while (packed.find_first_of("+/=") == std::string::npos) {
    ids.push_back(static_cast<int32_t>(ids.size()) * 7919);
    packed = CompressString::GetStringByDataset(nlohmann::json(ids).dump());
  }
  request->GetLevelsByIds(ids, {});
  Frame(3);
  const std::string& body = http.sent().back().body;
  // The packed text must match byte for byte, so the operation and this test have to serialise the
  // list identically.
  EXPECT_EQ(body, FormEscape(packed));
  // Does not rely on FormEscape being right. In a form body a bare "+" reads as a space, which
  // would corrupt the Base64.
  EXPECT_EQ(body.find_first_of("+/="), std::string::npos) << body;
}

}  // namespace
}  // namespace leapgrid
