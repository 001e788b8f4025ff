// Runs the routines of one scene (see routine.h for what routines are).
//
// The scene owns one scheduler; Engine::Frame drives its passes. Routines are
// kept in start order and every pass visits them in that order, so which
// routine resumes first never depends on addresses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace leapgrid {

class Component;
class Time;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(&time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs `routine` up to its first wait. With an owner, the routine stops when
  // the owner is destroyed or its object deactivated; an owner whose object
  // is not active cannot start one (logged; an empty handle comes back).
  RoutineHandle Start(Routine routine, Component* owner = nullptr);
  // Safe from inside any routine, including the one being stopped.
  void Stop(RoutineHandle handle);
  void StopOwnedBy(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  // Routines started and not yet ended.
  size_t count() const;

  // Passes, driven by the frame loop.
  void RunFixedStep();
  void RunUpdate();
  void RunEndOfFrame();

 private:
  friend struct Routine::promise_type;
  friend struct Routine::ChildAwaiter;

  struct Entry {
    uint64_t id = 0;
    Routine::CoroutineHandle handle;
    Handle<Component> owner;
    bool owned = false;
    bool running = false;
    bool ended = false;
    uint64_t parent = 0;  // a routine awaiting this one
  };

  void Suspend(Routine::promise_type& promise, detail::Wait wait);
  // Starts a child for `parentId`; true when the child is still running.
  bool StartChild(Routine child, uint64_t parentId);
  size_t Add(Routine::CoroutineHandle handle, Component* owner, uint64_t parent);
  void Resume(size_t index);
  void End(size_t index);
  size_t IndexOf(uint64_t id) const;
  bool Due(const Entry& e, uint64_t pass) const;
  void RunPass(bool fixedStep, bool endOfFrame);
  void Compact();

  const Time* time_;
  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  uint64_t pass_ = 0;
  int passDepth_ = 0;
};

}  // namespace leapgrid
