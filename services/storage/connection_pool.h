// ConnectionPool<C>: a bounded set of open connections shared by threads.
// Acquire hands out an idle connection or opens a new one below the limit,
// else waits for one to come back.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace leapgrid::services {

template <class C>
class ConnectionPool {
 public:
  using Opener = std::function<std::unique_ptr<C>()>;

  ConnectionPool(size_t limit, Opener open) : limit_(limit), open_(std::move(open)) {}

  // A connection on loan; it goes back to the pool when destroyed, unless
  // Discard was called (a broken connection).
  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<C> connection) : pool_(&pool), connection_(std::move(connection)) {}
    Lease(Lease&& other) noexcept : pool_(std::exchange(other.pool_, nullptr)), connection_(std::move(other.connection_)) {}
    Lease& operator=(Lease&&) = delete;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() {
      if (pool_) pool_->Return(std::move(connection_));
    }
    C& operator*() const { return *connection_; }
    C* operator->() const { return connection_.get(); }
    void Discard() { connection_.reset(); }

   private:
    ConnectionPool* pool_;
    std::unique_ptr<C> connection_;
  };

  Lease Acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !idle_.empty() || open_count_ < limit_; });
    if (!idle_.empty()) {
      std::unique_ptr<C> connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
    ++open_count_;
    lock.unlock();
    try {
      return Lease(*this, open_());
    } catch (...) {
      lock.lock();
      --open_count_;
      available_.notify_one();
      throw;
    }
  }

 private:
  void Return(std::unique_ptr<C> connection) {
    std::lock_guard lock(mutex_);
    if (connection) {
      idle_.push_back(std::move(connection));
    } else {
      --open_count_;
    }
    available_.notify_one();
  }

  size_t limit_;
  Opener open_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<C>> idle_;
  size_t open_count_ = 0;
};

}  // namespace leapgrid::services
