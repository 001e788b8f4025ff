// The analytics queue against a local stand-in of the statistics server that
// keeps each (installation, sequence number) once, as the real one does:
// offline then online, a restart in between, a torn last line.
#include "app/online/queued_analytics_sink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/core/clock.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/loopback_test_servers.h"
#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

// Counts and stores what the sink posts. The handler runs apart from the test's thread, hence the
// atomics and the mutex.
struct AnalyticsServer {
  std::atomic<bool> online{false};
  std::mutex mutex;
  std::vector<std::string> received;  // "id=value" in the order first stored
  std::map<std::pair<std::string, int64_t>, int> seen;
  std::atomic<int> batches{0};
  // Declared after the members its handler uses, so it is destroyed before them.
  leapgrid::test::LoopbackHttpServer http{[this](httplib::Server& server) {
    server.Post(R"(/Analytics/Events/.*)", [this](const httplib::Request& request, httplib::Response& response) {
      // Refused batches count too; the offline part of the restart test waits on this.
      ++batches;
      if (!online) {
        response.status = 503;
        return;
      }
      std::lock_guard lock(mutex);
      const std::string installation = request.get_header_value("Player-Id");
      const nlohmann::json body = nlohmann::json::parse(request.body);
      for (const auto& event : body["Events"]) {
        // The count is 0 only at a number's first arrival; a repeat raises it and stores nothing.
        if (seen[{installation, event["Seq"].get<int64_t>()}]++ == 0) {
          received.push_back(event["Id"].get<std::string>() + "=" + event["Value"].get<std::string>());
        }
      }
      response.set_content("OK", "text/plain");
    });
  }};
  std::vector<std::string> Received() {
    std::lock_guard lock(mutex);
    return received;
  }
};

class QueuedAnalyticsSinkTest : public ::testing::Test {
 protected:
  QueuedAnalyticsSinkTest() { http.Attach(engine); }
  std::unique_ptr<QueuedAnalyticsSink> Open() {
    // A 1 s retry keeps the tests short, and batches of 2 make the five events of the restart test
    // take several requests.
    auto sink = std::make_unique<QueuedAnalyticsSink>(
        engine, QueuedAnalyticsSink::Options{server.http.Url(), "Leapgrid", folder.path(), 5.0, 1.0, 2});
    sink->Start("key", "Official");
    return sink;
  }
  // Frames (1/60 s each) until `done`, letting the server answer.
  template <typename Done>
  bool Until(Done done) {
    // The manual clock moves the sink's retry time along, while the sleep gives the real HTTP
    // exchange time to finish. Gives up after 1000 frames, about 16.7 s on the manual clock.
    for (int i = 0; i < 1000 && !done(); ++i) {
      clock.Advance(1.0 / 60.0);
      engine.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return done();
  }

  AnalyticsServer server;
  ScopedTempFolder folder{"leapgrid-analytics"};
  ManualClock clock;
  Engine engine{clock};
  CurlHttpClient http;
};

TEST_F(QueuedAnalyticsSinkTest, EventsQueuedOfflineArriveInOrderOnceAcrossARestart) {
  auto sink = Open();
  const std::string installation = sink->installation();
  for (const char* value : {"1", "2", "3"}) sink->SendEvent("level_pass", value);
  ASSERT_TRUE(Until([&] { return server.batches >= 1; }));
  EXPECT_EQ(sink->pendingCount(), 3u) << "refused: all kept";
  // The tab and the newline would break the line format if they were not escaped.
  sink->SendEvent("level_pass", "4 with\ttab\nand line");

  sink.reset();  // the game quits while offline
  {
    // A crash in the middle of an append leaves a torn line.
    std::ofstream torn(folder.path() / "analytics_queue", std::ios::app | std::ios::binary);
    // No newline at the end, so Load cuts it off. Left in place, it would run into the next
    // event's line, which would then have 6 fields instead of 4 and be skipped.
    torn << "99\t123\tbro";
  }
  server.online = true;
  sink = Open();
  EXPECT_EQ(sink->installation(), installation) << "the same installation after a restart";
  EXPECT_EQ(sink->pendingCount(), 4u) << "the torn line is dropped";
  sink->SendEvent("ads", "x");
  ASSERT_TRUE(Until([&] { return sink->pendingCount() == 0; }));
  EXPECT_EQ(server.Received(),
            (std::vector<std::string>{"level_pass=1", "level_pass=2", "level_pass=3", "level_pass=4 with\ttab\nand line",
                                      "ads=x"}));

  sink.reset();
  sink = Open();
  EXPECT_EQ(sink->pendingCount(), 0u) << "nothing sent twice after a restart";
  // This event gets number 6. Had numbering begun again at 1, the server would take it for a
  // repeat and not store it.
  sink->SendEvent("ads", "y");
  ASSERT_TRUE(Until([&] { return sink->pendingCount() == 0; }));
  EXPECT_EQ(server.Received().back(), "ads=y");
  EXPECT_EQ(server.Received().size(), 6u);
}

TEST_F(QueuedAnalyticsSinkTest, AnAnswerNotRecordedIsSentAgainAndStoredOnce) {
  server.online = true;
  // Opened before the directory below is made, because a new installation saves its state in Load,
  // which the directory would prevent.
  auto sink = Open();
  // The state file cannot be replaced: the server's answer is as good as lost.
  std::filesystem::create_directory(folder.path() / "analytics_state.tmp");
  sink->SendEvent("a", "1");
  // Acknowledge empties pending_ before saving the state, so the count reaches 0 although the save
  // fails; the queue file keeps its line.
  ASSERT_TRUE(Until([&] { return sink->pendingCount() == 0; }));
  sink.reset();
  std::filesystem::remove(folder.path() / "analytics_state.tmp");
  sink = Open();
  // The saved state still says 0, so event 1 is read back from the queue.
  ASSERT_EQ(sink->pendingCount(), 1u) << "not known as taken: sent again";
  ASSERT_TRUE(Until([&] { return sink->pendingCount() == 0; }));
  EXPECT_EQ(server.Received(), std::vector<std::string>{"a=1"}) << "the server keeps its number once";
}

}  // namespace
}  // namespace leapgrid
