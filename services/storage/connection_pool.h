// ConnectionPool<C>: a bounded set of open connections shared by threads.
// Acquire hands out an idle connection or opens a new one below the limit,
// else waits in line for one to come back. A connection that comes back
// goes straight to the longest waiter: with many more threads than
// connections, a woken thread would otherwise often lose the connection to
// one that just arrived, and some requests would wait many turns.
#pragma once

#include <condition_variable>
#include <deque>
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
    if (waiters_.empty() && !idle_.empty()) {
      std::unique_ptr<C> connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
    if (waiters_.empty() && open_count_ < limit_) {
      ++open_count_;
    } else {
      Waiter waiter;
      waiters_.push_back(&waiter);
      waiter.turn.wait(lock, [&waiter] { return waiter.served; });
      // Served with a connection, or with the place of one that was discarded.
      if (waiter.connection) return Lease(*this, std::move(waiter.connection));
    }
    lock.unlock();
    try {
      return Lease(*this, open_());
    } catch (...) {
      Return(nullptr);
      throw;
    }
  }

  // Threads waiting in line for a connection.
  size_t Waiting() {
    std::lock_guard lock(mutex_);
    return waiters_.size();
  }

 private:
  struct Waiter {
    std::condition_variable turn;
    bool served = false;
    std::unique_ptr<C> connection;
  };

  // A null connection gives its place up (discarded, or failed to open).
  void Return(std::unique_ptr<C> connection) {
    std::lock_guard lock(mutex_);
    if (!waiters_.empty()) {
      Waiter* next = waiters_.front();
      waiters_.pop_front();
      next->connection = std::move(connection);
      next->served = true;
      next->turn.notify_one();
      return;
    }
    if (connection) {
      idle_.push_back(std::move(connection));
    } else {
      --open_count_;
    }
  }

  size_t limit_;
  Opener open_;
  std::mutex mutex_;
  std::deque<Waiter*> waiters_;
  std::vector<std::unique_ptr<C>> idle_;
  // Connections open or being opened, idle ones included.
  size_t open_count_ = 0;
};

}  // namespace leapgrid::services
