#include "services/common/growing_thread_pool.h"

#include <algorithm>
#include <chrono>

namespace leapgrid::services {

GrowingThreadPool::GrowingThreadPool(size_t minThreads, size_t maxThreads, int idleSeconds)
    : minThreads_(minThreads), maxThreads_(std::max(minThreads, maxThreads)), idleSeconds_(idleSeconds) {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < minThreads_; ++i) StartThread();
}

GrowingThreadPool::~GrowingThreadPool() { shutdown(); }

void GrowingThreadPool::enqueue(std::function<void()> task) {
  std::unique_lock lock(mutex_);
  JoinEnded(lock);
  tasks_.push_back(std::move(task));
  // Every queued task needs a waiting thread of its own, else it would wait
  // for a busy one, possibly as long as a keep-alive connection lasts.
  if (tasks_.size() > waiting_ && threads_.size() < maxThreads_) StartThread();
  wake_.notify_one();
}

void GrowingThreadPool::shutdown() {
  std::map<std::thread::id, std::thread> threads;
  std::vector<std::thread> ended;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    threads.swap(threads_);
    ended.swap(ended_);
  }
  for (auto& [id, thread] : threads) thread.join();
  for (std::thread& thread : ended) thread.join();
}

size_t GrowingThreadPool::ThreadCount() const {
  std::lock_guard lock(mutex_);
  return threads_.size();
}

void GrowingThreadPool::StartThread() {
  std::thread thread([this] { Work(); });
  const std::thread::id id = thread.get_id();
  threads_.emplace(id, std::move(thread));
}

void GrowingThreadPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++waiting_;
    const bool woken = wake_.wait_for(lock, std::chrono::seconds(idleSeconds_),
                                      [this] { return !tasks_.empty() || stopping_; });
    --waiting_;
    if (tasks_.empty()) {
      if (stopping_) return;
      // Idle for a while: the threads above the minimum end.
      if (!woken && threads_.size() > minThreads_) {
        const auto self = threads_.find(std::this_thread::get_id());
        ended_.push_back(std::move(self->second));
        threads_.erase(self);
        return;
      }
      continue;
    }
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

// A thread cannot join itself; the next caller joins the ones that left.
void GrowingThreadPool::JoinEnded(std::unique_lock<std::mutex>& lock) {
  if (ended_.empty()) return;
  std::vector<std::thread> ended;
  ended.swap(ended_);
  lock.unlock();
  for (std::thread& thread : ended) thread.join();
  lock.lock();
}

}  // namespace leapgrid::services
