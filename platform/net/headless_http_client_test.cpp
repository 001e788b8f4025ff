/*
 * Checks the in-memory client with a clock the test moves itself, so time-outs need no real
 * waiting. The first test goes through an attached engine, the second polls by hand.
 */
#include "platform/net/headless_http_client.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace leapgrid {
namespace {

using Result = WebRequest::Result;

TEST(HeadlessHttpClientTest, AnswersAtTheNextFrameAndRecordsWhatWasSent) {
  ManualClock clock;
  Engine engine(clock);
  HeadlessHttpClient http(clock);
  http.Attach(engine);
  http.SetResponder([](const HttpRequest& r) -> std::optional<HttpAnswer> {
    if (r.url.ends_with("/ok")) return HttpAnswer{200, "0[]"};
    if (r.url.ends_with("/gone")) return HttpAnswer{500, "oops"};
    // The flag alone decides this case; the status 0 and the body are not looked at.
    if (r.url.ends_with("/down")) return HttpAnswer{0, "", true};
    return std::nullopt;
  });
  int handled = 0;
  auto ok = http.Send(HttpRequest::Post("http://s/ok", "body", 5.0), [&](WebRequest&) { ++handled; });
  auto gone = http.Send(HttpRequest::Get("http://s/gone", 5.0), [&](WebRequest&) { ++handled; });
  auto down = http.Send(HttpRequest::Get("http://s/down", 5.0), [&](WebRequest&) { ++handled; });
  auto silent = http.Send(HttpRequest::Get("http://s/silent", 5.0), [&](WebRequest&) { ++handled; });
  EXPECT_FALSE(ok->isDone());
  RunFrames(engine, clock, 1);
  EXPECT_EQ(ok->result(), Result::Success);
  EXPECT_EQ(ok->text(), "0[]");
  EXPECT_EQ(gone->result(), Result::ProtocolError);
  EXPECT_EQ(gone->error(), "HTTP 500");
  EXPECT_EQ(down->result(), Result::ConnectionError);
  EXPECT_FALSE(silent->isDone());
  // The silent request is still open, so only three of the four handlers have run.
  EXPECT_EQ(handled, 3);
  ASSERT_EQ(http.sent().size(), 4u);
  EXPECT_EQ(http.sent()[0].body, "body");
  EXPECT_EQ(http.sent()[0].method, HttpMethod::Post);

  // The unanswered one times out on the clock, five seconds after sending.
  RunFrames(engine, clock, 60 * 5 - 10);
  EXPECT_FALSE(silent->isDone());
  // At sixty frames a second the 291 frames so far are 4.85 s, just short of the limit; 20 more
  // bring 311, about 5.18 s.
  RunFrames(engine, clock, 20);
  EXPECT_EQ(silent->result(), Result::TimedOut);
  EXPECT_EQ(handled, 4);
  EXPECT_EQ(http.inFlight(), 0u);
}

TEST(HeadlessHttpClientTest, AbortedRequestsNeverAnswer) {
  ManualClock clock;
  HeadlessHttpClient http(clock);
  http.SetResponder([](const HttpRequest&) { return HttpAnswer{200, "late"}; });
  bool called = false;
  auto request = http.Send(HttpRequest::Get("http://s/x", 5.0), [&](WebRequest&) { called = true; });
  // The abort comes before the first poll, so the responder is not asked and the text stays empty.
  request->Abort();
  http.Poll();
  EXPECT_EQ(request->result(), Result::Aborted);
  EXPECT_EQ(request->text(), "");
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace leapgrid
