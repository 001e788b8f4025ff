/*
 * Runs real threads against the pool to check its upper limit, its shrinking when idle and the
 * draining of its queue at shutdown.
 */
#include "services/common/growing_thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace leapgrid::services {
namespace {

TEST(GrowingThreadPool, StopsAtTheMaximumAndRunsTheRestLater) {
  constexpr int kTasks = 50;
  // The counters are declared before the pool, so they outlive the workers that use them.
  std::atomic<int> running{0};
  std::atomic<int> mostAtOnce{0};
  std::atomic<int> done{0};
  GrowingThreadPool pool(1, 3, 30);
  for (int i = 0; i < kTasks; ++i) {
    pool.enqueue([&] {
      const int now = ++running;
      int seen = mostAtOnce.load();
      // Raises the maximum without a lock: a failed exchange reloads `seen`, and the loop ends
      // once another task has stored a value at least as high.
      while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      --running;
      ++done;
    });
  }
  EXPECT_LE(pool.ThreadCount(), 3u);
  pool.shutdown();
  EXPECT_EQ(done.load(), kTasks);
  EXPECT_LE(mostAtOnce.load(), 3);
}

TEST(GrowingThreadPool, ThreadsAboveTheMinimumLeaveWhenIdle) {
  GrowingThreadPool pool(2, 16, 1);
  // Two threads cannot take six 100 ms tasks at once, so the pool has to grow.
  for (int i = 0; i < 6; ++i) pool.enqueue([] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
  EXPECT_GT(pool.ThreadCount(), 2u);
  // Threads leave on their own after about a second idle, so the count is polled, with a generous
  // deadline for slow machines.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (pool.ThreadCount() > 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(pool.ThreadCount(), 2u);
  // The pool still serves after shrinking.
  std::atomic<bool> ran{false};
  pool.enqueue([&] { ran = true; });
  pool.shutdown();
  EXPECT_TRUE(ran.load());
}

}  // namespace
}  // namespace leapgrid::services
