// How long a frame takes while HTTP requests are in flight, answered or timing
// out. The goal is that no frame passes 50 ms: "max_frame_ms" is the longest
// frame seen over all iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/loopback_test_servers.h"

namespace leapgrid {
namespace {

void BM_FramesWithRequestsInFlight(benchmark::State& state) {
  const auto requests = static_cast<int>(state.range(0));
  test::LoopbackHttpServer answering([](httplib::Server& s) {
    s.Get("/level", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      res.set_content(std::string(2000, 'A'), "text/plain");
    });
  });
  test::SilentServer silent;
  Engine engine;
  CurlHttpClient http;
  http.Attach(engine);

  double longest = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    std::vector<WebRequestPtr> open;
    for (int i = 0; i < requests; ++i) {
      open.push_back(http.Send(HttpRequest::Get(answering.Url("/level"), 5.0)));
      open.push_back(http.Send(HttpRequest::Get(silent.Url("/level"), 0.25)));
    }
    while (std::any_of(open.begin(), open.end(), [](const auto& r) { return !r->isDone(); })) {
      const auto start = std::chrono::steady_clock::now();
      engine.Frame();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      longest = std::max(longest, ms);
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  state.counters["max_frame_ms"] = longest;
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_FramesWithRequestsInFlight)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace leapgrid
