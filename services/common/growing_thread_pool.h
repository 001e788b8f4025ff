// GrowingThreadPool: the task queue of an HTTP listener. cpp-httplib keeps a
// keep-alive connection on its worker thread for as long as it lasts, so a
// fixed pool makes every connection past its size wait, unanswered, until
// another one closes. This pool starts a thread whenever a task would wait,
// up to `maxThreads`, and lets threads above `minThreads` end after
// `idleSeconds` without work.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace leapgrid::services {

class GrowingThreadPool : public httplib::TaskQueue {
 public:
  GrowingThreadPool(size_t minThreads, size_t maxThreads, int idleSeconds);
  ~GrowingThreadPool() override;
  GrowingThreadPool(const GrowingThreadPool&) = delete;
  GrowingThreadPool& operator=(const GrowingThreadPool&) = delete;

  void enqueue(std::function<void()> task) override;
  // Runs the queued tasks to their end, then joins every thread.
  void shutdown() override;

  size_t ThreadCount() const;

 private:
  void StartThread();  // with mutex_ held
  void Work();
  void JoinEnded(std::unique_lock<std::mutex>& lock);

  const size_t minThreads_;
  const size_t maxThreads_;
  const int idleSeconds_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::map<std::thread::id, std::thread> threads_;
  std::vector<std::thread> ended_;  // threads that left, to be joined
  size_t waiting_ = 0;  // threads waiting for a task
  bool stopping_ = false;
};

}  // namespace leapgrid::services
