/*
 * Drives the real client through engine frames against servers on the loopback interface, so
 * sockets, threads and time-outs are real ones. The fixture sets up an engine, a server with fixed
 * routes and a client attached to the engine. The tests send requests, run frames until they are
 * done or aborted, and then look at result, error text and body.
 */
#include "platform/net/curl_http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/net/loopback_test_servers.h"
#include "platform/net/url_escape.h"

namespace leapgrid {
namespace {

using Result = WebRequest::Result;

// Runs frames on the real clock until `request` is done; the bound only keeps
// a broken client from hanging the test.
void FramesUntilDone(Engine& engine, const WebRequest& request) {
  // Passing the bound is not reported here; a request still open is left for the caller's own
  // checks to catch.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!request.isDone() && std::chrono::steady_clock::now() < giveUp) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

class CurlHttpClientTest : public ::testing::Test {
 protected:
  CurlHttpClientTest()
      : server_([](httplib::Server& s) {
          s.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("0[]", "text/plain"); });
          s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such action", "text/plain");
          });
          s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
          });
          // Echoes what arrived: the content type, the raw body and the query.
          s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
          });
          s.Get("/query", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("id"), "text/plain");
          });
        }) {
    http_.Attach(engine_);
  }

  // Members are destroyed in reverse order, so the client goes first and detaches while the engine
  // still exists.
  Engine engine_;
  test::LoopbackHttpServer server_;
  CurlHttpClient http_;
};

TEST_F(CurlHttpClientTest, GetDeliversTheAnswerOnTheMainThreadThroughTheFrameLoop) {
  EXPECT_EQ(HttpClient::Of(engine_), &http_);
  const auto mainThread = std::this_thread::get_id();
  bool called = false;
  std::thread::id handlerThread;
  WebRequestPtr request = http_.Send(HttpRequest::Get(server_.Url("/hello"), 5.0), [&](WebRequest& done) {
    called = true;
    handlerThread = std::this_thread::get_id();
    EXPECT_EQ(done.text(), "0[]");
  });
  // Even if the server is quick, only a poll can finish a request, so this holds without a race.
  EXPECT_FALSE(request->isDone()) << "Send only queues the transfer";
  EXPECT_EQ(http_.inFlight(), 1u);
  FramesUntilDone(engine_, *request);
  ASSERT_EQ(request->result(), Result::Success) << request->error();
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "0[]");
  EXPECT_TRUE(called);
  EXPECT_EQ(handlerThread, mainThread);
  EXPECT_EQ(http_.inFlight(), 0u);
}

TEST_F(CurlHttpClientTest, PostSendsTheBodyAsGivenWithItsOwnContentType) {
  HttpRequest post = HttpRequest::Post(server_.Url("/echo"), FormEscape("H4sI+/=="), 5.0);
  // Replaces the form type that libcurl would add to a POST on its own, as the second half of the
  // test shows.
  post.headers.emplace_back("Content-Type", "text/json;charset=utf-8");
  WebRequestPtr request = http_.Send(post);
  FramesUntilDone(engine_, *request);
  ASSERT_EQ(request->result(), Result::Success) << request->error();
  // The escaping turned + into %2b, / into %2f and = into %3d; the client then sends the body
  // unchanged.
  EXPECT_EQ(request->text(), "text/json;charset=utf-8|H4sI%2b%2f%3d%3d");

  WebRequestPtr plain = http_.Send(HttpRequest::Post(server_.Url("/echo"), "a=1", 5.0));
  FramesUntilDone(engine_, *plain);
  EXPECT_EQ(plain->text(), "application/x-www-form-urlencoded|a=1");
}

// Unescaped, the & would end the value after 12 and the + would be read as a space.
TEST_F(CurlHttpClientTest, EscapedQueryValueArrivesAsOneValue) {
  WebRequestPtr request =
      http_.Send(HttpRequest::Get(server_.Url("/query?id=" + EscapeQueryValue("12 & b=3+4")), 5.0));
  FramesUntilDone(engine_, *request);
  EXPECT_EQ(request->text(), "12 & b=3+4");
}

TEST_F(CurlHttpClientTest, FailuresAreReportedByKind) {
  struct Case {
    const char* name;
    HttpRequest request;
    Result result;
    std::string error;  // empty: any non-empty text
  };
  HttpRequest tooBig = HttpRequest::Get(server_.Url("/big"), 5.0);
  tooBig.maxAnswerBytes = 1000;
  test::SilentServer silent;
  // Each case ends by a different route: an answer of 400 or above, a refused connection, 5000
  // bytes against a limit of 1000, a time-out of 0.3 s on a server that never replies, and a
  // scheme the client does not allow.
  const Case cases[] = {
      {"error status", HttpRequest::Get(server_.Url("/missing"), 5.0), Result::ProtocolError, "HTTP 404"},
      {"refused", HttpRequest::Get("http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/x", 5.0),
       Result::ConnectionError, ""},
      {"too large", tooBig, Result::ConnectionError, "answer too large"},
      {"no answer", HttpRequest::Get(silent.Url("/x"), 0.3), Result::TimedOut, "Request timeout"},
      {"not http", HttpRequest::Get("file:///etc/passwd", 5.0), Result::ConnectionError, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool called = false;
    WebRequestPtr request = http_.Send(c.request, [&](WebRequest&) { called = true; });
    FramesUntilDone(engine_, *request);
    EXPECT_EQ(request->result(), c.result);
    // The text for these cases comes from libcurl and may vary, so only its presence is checked.
    if (c.error.empty()) {
      EXPECT_FALSE(request->error().empty());
    } else {
      EXPECT_EQ(request->error(), c.error);
    }
    EXPECT_TRUE(called) << "a request that ends by itself calls its handler";
  }
  // No frame runs after this send, so the request is still open and its text empty; the fixture's
  // client aborts it when destroyed.
  EXPECT_EQ(http_.Send(HttpRequest::Get(server_.Url("/missing"), 5.0))->text(), "") << "nothing before a poll";
}

TEST_F(CurlHttpClientTest, AbortEndsAnOpenRequestWithoutItsHandler) {
  test::SilentServer silent;
  bool called = false;
  WebRequestPtr request = http_.Send(HttpRequest::Get(silent.Url("/x"), 30.0), [&](WebRequest&) { called = true; });
  // The time-out of 30 s is far beyond five frames, so nothing but the abort is expected to end
  // this request.
  for (int i = 0; i < 5; ++i) engine_.Frame();
  ASSERT_FALSE(request->isDone());
  request->Abort();
  EXPECT_EQ(request->result(), Result::Aborted);
  EXPECT_EQ(request->error(), "Request aborted");
  engine_.Frame();
  EXPECT_FALSE(called);
  EXPECT_EQ(http_.inFlight(), 0u);

  // Aborting a finished request changes nothing.
  WebRequestPtr done = http_.Send(HttpRequest::Get(server_.Url("/hello"), 5.0));
  FramesUntilDone(engine_, *done);
  done->Abort();
  EXPECT_EQ(done->result(), Result::Success);
  EXPECT_EQ(done->text(), "0[]");
}

TEST_F(CurlHttpClientTest, HandlersMaySendAndRequestsOutliveTheirClient) {
  WebRequestPtr second;
  WebRequestPtr first = http_.Send(HttpRequest::Get(server_.Url("/hello"), 5.0), [&](WebRequest&) {
    second = http_.Send(HttpRequest::Get(server_.Url("/hello"), 5.0));
  });
  FramesUntilDone(engine_, *first);
  // The handler runs in the same poll that finishes the first request, so the second one exists as
  // soon as the wait is over.
  ASSERT_TRUE(second);
  FramesUntilDone(engine_, *second);
  EXPECT_EQ(second->result(), Result::Success);

  test::SilentServer silent;
  WebRequestPtr open;
  {
    // Never attached to the engine, so it is polled by hand. Leaving the block destroys it and
    // aborts the open request, which the test's own pointer keeps readable.
    CurlHttpClient shortLived;
    open = shortLived.Send(HttpRequest::Get(silent.Url("/x"), 30.0));
    shortLived.Poll();
  }
  EXPECT_EQ(open->result(), Result::Aborted);
}

}  // namespace
}  // namespace leapgrid
