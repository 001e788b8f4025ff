// A multicast event: listeners are added and removed by id and all run, in
// the order added, on Invoke.
//
// Safe against changes while it is being invoked: a listener removed during
// Invoke (itself or another) is not called afterwards, and one added during
// Invoke first runs on the next Invoke. Removing by id stands in for C#'s
// `-=` of a delegate, which C++ callables cannot be compared for.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace leapgrid {

struct ListenerId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const ListenerId&) const = default;
};

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerId Add(Listener listener) {
    ListenerId id{nextId_++};
    if (invoking_ > 0) {
      added_.push_back({id, std::move(listener), false});
    } else {
      listeners_.push_back({id, std::move(listener), false});
    }
    return id;
  }

  bool Remove(ListenerId id) {
    for (Entry& e : listeners_) {
      if (e.id == id && !e.removed) {
        e.removed = true;
        dirty_ = true;
        Tidy();
        return true;
      }
    }
    for (auto it = added_.begin(); it != added_.end(); ++it) {
      if (it->id == id) {
        added_.erase(it);
        return true;
      }
    }
    return false;
  }

  void RemoveAll() {
    for (Entry& e : listeners_) e.removed = true;
    added_.clear();
    dirty_ = true;
    Tidy();
  }

  void Invoke(Args... args) {
    ++invoking_;
    // Entries are only appended to added_ and marked, never moved, while this
    // loop runs, so the callable being executed stays where it is.
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (!listeners_[i].removed) listeners_[i].run(args...);
    }
    --invoking_;
    Tidy();
  }

  size_t count() const {
    size_t n = added_.size();
    for (const Entry& e : listeners_) n += e.removed ? 0 : 1;
    return n;
  }
  bool empty() const { return count() == 0; }

 private:
  struct Entry {
    ListenerId id;
    Listener run;
    bool removed;
  };

  void Tidy() {
    if (invoking_ > 0) return;
    if (dirty_) {
      std::erase_if(listeners_, [](const Entry& e) { return e.removed; });
      dirty_ = false;
    }
    for (Entry& e : added_) listeners_.push_back(std::move(e));
    added_.clear();
  }

  std::vector<Entry> listeners_;
  std::vector<Entry> added_;
  uint64_t nextId_ = 1;
  int invoking_ = 0;
  bool dirty_ = false;
};

using Action = std::function<void()>;

}  // namespace leapgrid
