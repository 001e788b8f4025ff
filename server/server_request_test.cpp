/*
 * Tests the answer envelope by itself, then the transport that all operations share: which handler
 * runs, the time-out, the touch lock, teardown, the presence ping and the choice of base address.
 * Answers come from the fake server by endpoint, or from a raw responder when the bytes themselves
 * must be wrong. Time is stepped by Frame and Seconds, so the waits in the tests are exact sums
 * and can be checked against the 5 s and 50 s limits.
 */
#include "server/server_request.h"

#include <gtest/gtest.h>

#include "level/compress_string.h"
#include "platform/base/log.h"
#include "platform/core/routine.h"
#include "server/response.h"
#include "server/server_request_test_fixture.h"

namespace leapgrid {
namespace {

using test::Outcomes;

class ServerRequestTest : public test::ServerRequestFixture {};

TEST(ResponseTest, EnvelopeTextForms) {
  struct Case {
    const char* text;
    std::optional<ResponseType> type;  // nullopt: unreadable
    // nullopt means no payload at all, which differs from the empty payload that a lone digit such
    // as "1" gives.
    std::optional<std::string> payload;
  };
  // A digit without a named type, as in "7x", is kept as its number. Empty or whitespace-only text
  // still reads as an Error, while a leading character that is no digit makes the text unreadable.
  const Case cases[] = {
      {"0[]", ResponseType::Success, "[]"},
      {"0", ResponseType::Success, ""},
      {"1", ResponseType::NoData, ""},
      {"2LevelStr Repeated", ResponseType::Error, "LevelStr Repeated"},
      {"7x", static_cast<ResponseType>(7), "x"},
      {"0[\"\\u5173\"]", ResponseType::Success, "[\"关\"]"},
      {"", ResponseType::Error, std::nullopt},
      {"  \n", ResponseType::Error, std::nullopt},
      {"x0", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Response> response = Response::FromString(c.text);
    ASSERT_EQ(response.has_value(), c.type.has_value());
    if (!response) continue;
    EXPECT_EQ(response->responseType, *c.type);
    EXPECT_EQ(response->jsonData, c.payload);
  }
  Response response;
  response.responseType = ResponseType::NoData;
  response.jsonData = "abc";
  // Writing is the reverse of reading: the type's digit, then the payload unchanged.
  EXPECT_EQ(response.ToString(), "1abc");
}

TEST_F(ServerRequestTest, EachAnswerRunsAtMostOneHandler) {
  struct Case {
    const char* name;
    std::optional<std::string> envelope;  // packed by the server
    std::optional<HttpAnswer> raw;        // sent as is instead
    // What each handler received, in order. An empty list means it did not run; a list holding ""
    // means it ran once with empty text.
    std::vector<std::string> data, noData, error;
  };
  // Unpacks to the digit plus kMaxAnswerTextBytes spaces, one byte over the limit, although the
  // packed form is small.
  const std::string bomb = CompressString::GetStringByDataset("0" + std::string(ServerRequest::kMaxAnswerTextBytes, ' '));
  const Case cases[] = {
      {"data", "0[]", {}, {"[]"}, {}, {}},
      {"empty data", "0", {}, {""}, {}, {}},
      {"no data", "1", {}, {}, {""}, {}},
      {"error code", "2LevelStr Repeated", {}, {}, {}, {"LevelStr Repeated"}},
      {"other digit", "7whatever", {}, {}, {}, {"whatever"}},
      {"escapes", "0[\"\\u5173\"]", {}, {"[\"关\"]"}, {}, {}},
      {"empty body", {}, HttpAnswer{200, ""}, {}, {}, {""}},
      {"error status", {}, HttpAnswer{500, "boom"}, {}, {}, {""}},
      {"connection", {}, HttpAnswer{0, "", true}, {}, {}, {""}},
      {"not base64", {}, HttpAnswer{200, "!!not base64!!"}, {}, {}, {}},
      {"not gzip", {}, HttpAnswer{200, "aGVsbG8="}, {}, {}, {}},
      {"no digit", "x[]", {}, {}, {}, {}},
      {"gzip bomb", {}, HttpAnswer{200, bomb}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.envelope) {
      server.Answer("get_time", *c.envelope);
    } else {
      http.SetResponder([raw = *c.raw](const HttpRequest&) { return raw; });
    }
    Outcomes outcomes;
    request->GetTime(outcomes.Handlers());
    Frame(10);
    EXPECT_EQ(outcomes.data, c.data);
    EXPECT_EQ(outcomes.noData, c.noData);
    EXPECT_EQ(outcomes.error, c.error);
    EXPECT_FALSE(TouchLocked());
    // The raw responder would otherwise also answer later rows, such as "no digit", which relies
    // on the fake server.
    if (!c.envelope) http.SetResponder({});
  }
}

TEST_F(ServerRequestTest, AnUnansweredRequestHoldsTheLockUntilItIsGivenUpAfterFiveSeconds) {
  server.Silence("get_random_levels");
  Outcomes outcomes;
  request->GetRandomLevels(outcomes.Handlers());
  Frame();
  EXPECT_TRUE(TouchLocked());
  EXPECT_EQ(http.inFlight(), 1u);
  // 4.8 s is still inside the limit of 50 polls of 0.1 s. The next step brings the total to 5.2 s,
  // so one poll more or less does not upset the test.
  Seconds(4.8);
  EXPECT_TRUE(TouchLocked());
  EXPECT_EQ(outcomes.total(), 0u);
  Seconds(0.4);
  EXPECT_FALSE(TouchLocked());
  EXPECT_EQ(outcomes.error, std::vector<std::string>{""});
  EXPECT_EQ(outcomes.total(), 1u);
  EXPECT_EQ(http.inFlight(), 0u) << "the request is aborted";
}

// The first request starts at 0 s and is never answered; the second starts at 2 s and is done by
// 2.5 s. The last wait reaches 5.5 s, past the first one's time-out.
TEST_F(ServerRequestTest, OverlappingLockedRequestsKeepTheLockUntilTheLastEnds) {
  server.Silence("get_collections");
  server.Answer("get_random_levels", "0[]");
  request->GetCollections({});
  Seconds(2.0);
  Outcomes outcomes;
  request->GetRandomLevels(outcomes.Handlers());
  Frame();
  // The lock holds one entry per request under the same reason. Ending a request must remove a
  // single entry, or the second would free the touch while the first is still waiting.
  EXPECT_EQ(std::count(ui->stopTouhId.begin(), ui->stopTouhId.end(), ServerRequest::kTouchReason), 2);
  Seconds(0.5);
  EXPECT_EQ(outcomes.data, std::vector<std::string>{"[]"});
  EXPECT_TRUE(TouchLocked()) << "the unanswered request still holds its reason";
  Seconds(3.0);
  EXPECT_FALSE(TouchLocked());
}

TEST_F(ServerRequestTest, DiagnosticModeOnlyLogsTheAnswer) {
  server.Answer("get_time", "0\"12:00\"");
  Outcomes outcomes;
  log::ScopedCapture capture;
  // Started directly because GetTime has no isGM argument. The false is the touch lock, the true
  // is isGM.
  request->StartCoroutine(request->GetData("get_time", outcomes.Handlers(), false, true));
  Frame(10);
  EXPECT_EQ(outcomes.total(), 0u);
  // The log shows the answer as it arrived, still packed.
  EXPECT_TRUE(capture.Contains(CompressString::GetStringByDataset("0\"12:00\"")));
}

TEST_F(ServerRequestTest, DestroyingTheComponentMidRequestReleasesTheLockAndRunsNothing) {
  server.Silence("get_random_levels");
  Outcomes outcomes;
  request->GetRandomLevels(outcomes.Handlers());
  Frame();
  ASSERT_TRUE(TouchLocked());
  engine.scene().Destroy(&request->gameObject());
  Frame();
  EXPECT_FALSE(TouchLocked());
  EXPECT_EQ(http.inFlight(), 0u);
  // Longer than the 5 s time-out: a routine that survived its component would have called
  // onError("") by now.
  Seconds(6.0);
  EXPECT_EQ(outcomes.total(), 0u);
}

TEST_F(ServerRequestTest, PresencePingAtOnceThenEveryFiftySeconds) {
  EXPECT_EQ(http.sent().size(), 1u) << "sent when the component first became active";
  Seconds(0.5);
  EXPECT_EQ(server.Count("add_player_online_new"), 1);
  EXPECT_EQ(server.Last("add_player_online_new").json, R"({"Id":"4f0c2a"})");
  // 17 comes from the answer the fixture has set up for the ping.
  EXPECT_EQ(request->onlineCount, 17);
  server.Answer("add_player_online_new", "0not a number");
  // Brings the time since the first ping to 49.5 s, just short of the next one; the following step
  // takes it to 51 s.
  Seconds(49.0);
  EXPECT_EQ(server.Count("add_player_online_new"), 1);
  Seconds(1.5);
  EXPECT_EQ(server.Count("add_player_online_new"), 2);
  EXPECT_EQ(request->onlineCount, 17) << "an answer that is not a number keeps the count";
}

TEST_F(ServerRequestTest, ANewBaseAddressAppliesToTheNextRequest) {
  server.Answer("get_time", "0");
  request->GetTime({});
  // Changed before any frame has run, so the first request shows that the address is fixed when
  // the request is made.
  GameDataManager::overrideGameData.serverUrl = "http://elsewhere.test";
  request->GetTime({});
  Frame(3);
  // The presence ping and the two requests made here.
  ASSERT_GE(http.sent().size(), 3u);
  EXPECT_EQ(http.sent()[http.sent().size() - 2].url, "http://levels.test/get_time");
  EXPECT_EQ(http.sent().back().url, "http://elsewhere.test/get_time");

  ::setenv(ServerRequest::kUrlEnvironment, "http://127.0.0.1:1", 1);
  // The environment wins even though serverUrl is set. It is unset right after, as it would
  // otherwise redirect later tests in this process.
  EXPECT_EQ(request->Url(), "http://127.0.0.1:1");
  ::unsetenv(ServerRequest::kUrlEnvironment);
  EXPECT_EQ(request->Url(), "http://elsewhere.test");
}

TEST_F(ServerRequestTest, TheMapQueryFormKeepsOrderAndText) {
  server.Answer("get_levels_of_creator", "0[]");
  // "weight" before "hard" is not alphabetical, so a sorted container would fail here.
  request->StartCoroutine(request->GetData(ServerRequest::QueryArgs{{"weight", "3"}, {"hard", "1"}},
                                           "get_levels_of_creator", {}));
  Frame(2);
  EXPECT_EQ(http.sent().back().url, "http://levels.test/get_levels_of_creator?weight=3&hard=1");
}

TEST_F(ServerRequestTest, WithoutAnHttpClientEveryRequestFailsAtOnce) {
  http.Detach();
  Outcomes outcomes;
  request->GetLevelById("5", outcomes.Handlers());
  // No frame has run: onError is called before GetLevelById returns, so a caller must be ready for
  // its handler during the call.
  EXPECT_EQ(outcomes.error, std::vector<std::string>{""});
  EXPECT_FALSE(TouchLocked());
}

}  // namespace
}  // namespace leapgrid
