#include "services/storage/connection_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace leapgrid::services {
namespace {

struct Connection {
  int number = 0;
};

void WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(done());
}

TEST(ConnectionPool, AReturnedConnectionGoesToTheLongestWaiter) {
  ConnectionPool<Connection> pool(1, [] { return std::make_unique<Connection>(); });
  auto held = std::make_unique<ConnectionPool<Connection>::Lease>(pool.Acquire());
  std::mutex orderMutex;
  std::vector<int> order;
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i) {
    waiters.emplace_back([&, i] {
      auto lease = pool.Acquire();
      std::lock_guard lock(orderMutex);
      order.push_back(i);
    });
    // The next one queues only once this one is in line.
    WaitUntil([&] { return pool.Waiting() == static_cast<size_t>(i + 1); });
  }
  // Giving it back and asking again at once queues behind those waiting.
  held.reset();
  {
    auto again = pool.Acquire();
    std::lock_guard lock(orderMutex);
    order.push_back(-1);
  }
  for (std::thread& waiter : waiters) waiter.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, -1}));
}

TEST(ConnectionPool, DiscardedAndFailedConnectionsGiveTheirPlaceBack) {
  std::atomic<int> opened{0};
  std::atomic<bool> failNext{true};
  ConnectionPool<Connection> pool(1, [&] {
    if (failNext.exchange(false)) throw std::runtime_error("cannot open");
    return std::make_unique<Connection>(Connection{++opened});
  });
  EXPECT_THROW(pool.Acquire(), std::runtime_error);
  auto held = std::make_unique<ConnectionPool<Connection>::Lease>(pool.Acquire());
  EXPECT_EQ((*held)->number, 1);
  // The waiter is handed the discarded connection's place and opens a new one.
  std::atomic<int> served{0};
  std::thread waiter([&] { served = pool.Acquire()->number; });
  WaitUntil([&] { return pool.Waiting() == 1; });
  held->Discard();
  held.reset();
  waiter.join();
  EXPECT_EQ(served.load(), 2);
  EXPECT_EQ(pool.Acquire()->number, 2);  // the idle one, no third
}

}  // namespace
}  // namespace leapgrid::services
