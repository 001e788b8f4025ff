#include "services/common/listener_registry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "services/common/service_log.h"

namespace leapgrid::services {
namespace {

// Opens a connection without waiting for the handshake.
int StartConnecting(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return fd;
}

bool Established(int fd) {
  tcp_info info{};
  socklen_t size = sizeof info;
  return ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && info.tcpi_state == TCP_ESTABLISHED;
}

// Counts the connections whose handshake completes within a few seconds.
int CountEstablished(const std::vector<int>& fds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int established = 0;
  for (const int fd : fds) {
    while (!Established(fd) && std::chrono::steady_clock::now() < deadline) {
      pollfd writable{fd, POLLOUT, 0};
      ::poll(&writable, 1, 50);
    }
    if (Established(fd)) ++established;
  }
  return established;
}

TEST(ListenerRegistry, ABurstOfNewConnectionsIsQueuedUntilAccepted) {
  constexpr int kConnections = 128;
  int established = 0;
  ListenerRegistry registry;
  ListenerSpec spec;
  spec.name = "burst";
  // Runs before the listener accepts anything: every handshake must still
  // complete in the kernel's queue instead of being dropped and retried.
  spec.onBound = [&](int port) {
    std::vector<int> fds;
    for (int i = 0; i < kConnections; ++i) fds.push_back(StartConnecting(port));
    established = CountEstablished(fds);
    for (const int fd : fds) ::close(fd);
  };
  registry.Add(std::move(spec));
  registry.Start();
  registry.Stop();
  EXPECT_EQ(established, kConnections);
}

// Each request waits in its handler until all of them are in handlers at
// once, the way keep-alive connections each hold a worker.
class Gathering {
 public:
  explicit Gathering(int expected) : expected_(expected) {}
  bool ArriveAndWait() {
    std::unique_lock lock(mutex_);
    ++arrived_;
    all_.notify_all();
    return all_.wait_for(lock, std::chrono::seconds(30), [this] { return arrived_ >= expected_; });
  }

 private:
  const int expected_;
  std::mutex mutex_;
  std::condition_variable all_;
  int arrived_ = 0;
};

TEST(ListenerRegistry, HundredsOfOpenConnectionsAreServedAtTheSameTime) {
  constexpr int kClients = 300;
  Gathering gathering(kClients);
  ListenerRegistry registry;
  ListenerSpec spec;
  spec.name = "gather";
  spec.routes = [&](httplib::Server& server) {
    server.Get("/gather", [&](const httplib::Request&, httplib::Response& response) {
      response.set_content(gathering.ArriveAndWait() ? "together" : "alone", "text/plain");
    });
  };
  registry.Add(std::move(spec));
  registry.Start();
  const int port = registry.BoundPort("gather");

  std::atomic<int> together{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(60, 0);
      const auto answer = client.Get("/gather");
      if (answer && answer->status == 200 && answer->body == "together") ++together;
    });
  }
  for (auto& client : clients) client.join();
  registry.Stop();
  EXPECT_EQ(together.load(), kClients);
}

ListenerSpec Spec(const std::string& name) {
  ListenerSpec spec;
  spec.name = name;
  spec.routes = [](httplib::Server& http) {
    http.Get("/ping", [](const httplib::Request&, httplib::Response& response) { response.set_content("pong", "text/plain"); });
  };
  return spec;
}

// Wait() returns within a few seconds, or the registry would serve on forever.
bool WaitsOut(ListenerRegistry& registry) {
  auto waited = std::async(std::launch::async, [&registry] { registry.Wait(); });
  return waited.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

TEST(ListenerRegistry, AStopRightAfterTheStartEndsEveryListener) {
  service_log::SetQuiet(true);
  // A stop as soon as Start returns, many times: the listeners are announced
  // only once they serve, so none is left running.
  for (int round = 0; round < 50; ++round) {
    ListenerRegistry registry;
    registry.Add(Spec("a"));
    registry.Add(Spec("b"));
    registry.Start();
    registry.Stop();
    ASSERT_TRUE(WaitsOut(registry)) << "round " << round;
  }
}

TEST(ListenerRegistry, AStopWhileStartingKeepsTheLaterListenersFromStarting) {
  service_log::SetQuiet(true);
  ListenerRegistry registry;
  ListenerSpec first = Spec("first");
  first.onBound = [&registry](int) { registry.Stop(); };
  registry.Add(std::move(first));
  registry.Add(Spec("second"));
  registry.Start();
  EXPECT_TRUE(WaitsOut(registry));
  EXPECT_NE(registry.BoundPort("first"), 0);
  EXPECT_EQ(registry.BoundPort("second"), 0) << "nothing binds after the stop";
}

}  // namespace
}  // namespace leapgrid::services
