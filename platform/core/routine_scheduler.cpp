/*
 * Resumes waiting routines in start order and frees their frames when they end. Start and
 * StartChild add an entry and run it to its first wait, where Suspend turns the wait into a target
 * that Due tests in later passes. End destroys a frame and then resumes a parent waiting for it.
 * Routines may start or stop others while they run, so methods pass indexes rather than
 * references, and entries are removed only by Compact, after the outermost pass.
 */
#include "platform/core/routine_scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace leapgrid {
namespace {

constexpr size_t kNone = std::numeric_limits<size_t>::max();
// Frame lengths like 1/60 s do not sum exactly; without slack "0.5 s at 60
// frames per second" would end one frame late.
constexpr double kDeadlineSlack = 1e-7;

}  // namespace

RoutineScheduler::~RoutineScheduler() {
  // No resuming of parents now: just free every frame.
  for (Entry& e : entries_) {
    if (e.handle) {
      auto h = e.handle;
      // Cleared before the frame goes, so a local's destructor that calls Stop finds no routine
      // here.
      e.handle = {};
      e.ended = true;
      h.destroy();
    }
  }
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  if (!routine.handle_) return {};
  if (owner && !owner->gameObject().activeInHierarchy()) {
    log::Error("Routine not started: \"" + owner->name() + "\" is inactive");
    return {};
  }
  size_t index = Add(routine.release(), owner, 0);
  uint64_t id = entries_[index].id;
  Resume(index);
  return {id};
}

size_t RoutineScheduler::Add(Routine::CoroutineHandle handle, Component* owner, uint64_t parent) {
  Entry e;
  e.id = nextId_++;
  e.handle = handle;
  e.owner = owner;
  e.owned = owner != nullptr;
  e.parent = parent;
  handle.promise().scheduler = this;
  handle.promise().id = e.id;
  entries_.push_back(std::move(e));
  return entries_.size() - 1;
}

bool RoutineScheduler::StartChild(Routine child, uint64_t parentId) {
  if (!child.handle_) return false;
  size_t parentIndex = IndexOf(parentId);
  Component* owner = parentIndex == kNone ? nullptr : entries_[parentIndex].owner.Get();
  // Set before the child runs, because End resumes a parent only if its wait is of kind Child.
  if (parentIndex != kNone) entries_[parentIndex].handle.promise().wait = {detail::WaitKind::Child, 0, 0.0, {}};
  size_t index = Add(child.release(), owner, parentId);
  // If the parent's owner is already gone, owner is null and Add leaves the child unowned. Keeping
  // the flag lets the next pass end it.
  if (parentIndex != kNone && entries_[parentIndex].owned) entries_[index].owned = true;
  Resume(index);
  // A child that finished at once found its parent still marked running, so End did not resume it;
  // returning false lets the parent carry on instead.
  if (!entries_[index].ended) return true;
  // A parent stopped while its child ran must not carry on: stay suspended and
  // let Resume free it.
  return parentIndex != kNone && entries_[parentIndex].ended;
}

void RoutineScheduler::Suspend(Routine::promise_type& p, detail::Wait wait) {
  p.wait = std::move(wait);
  p.waitPass = pass_;
  const Time& t = *time_;
  switch (p.wait.kind) {
    case detail::WaitKind::Frames:
      // A count of 0 or less is due at the next update pass.
      p.waitTarget = t.frameCount() + std::max(0, p.wait.frames);
      break;
    case detail::WaitKind::Seconds:
      if (t.inFixedTimeStep()) {
        // Counted in whole steps so the deadline does not depend on frame timing.
        p.wait.kind = detail::WaitKind::SecondsInFixedStep;
        // With a step of 0.02 s, 0.1f seconds comes to about 5.0000001 steps; taking off 1e-6
        // keeps ceil from making that 6.
        double steps = std::ceil(std::max(0.0, p.wait.seconds) / kFixedStep - 1e-6);
        p.waitTarget = t.fixedStepCount() + static_cast<int64_t>(steps);
      } else {
        p.waitDeadline = t.timeAsDouble() + p.wait.seconds;
      }
      break;
    case detail::WaitKind::Realtime:
      p.waitDeadline = t.realtimeSinceStartupAsDouble() + p.wait.seconds;
      break;
    case detail::WaitKind::FixedStep:
      p.waitTarget = t.fixedStepCount() + 1;
      break;
    default:
      break;
  }
}

void RoutineScheduler::Resume(size_t index) {
  entries_[index].running = true;
  Routine::CoroutineHandle h = entries_[index].handle;
  h.resume();
  // The vector may have grown while the routine ran.
  Entry& e = entries_[index];
  e.running = false;
  if (e.ended || h.done()) {
    e.ended = false;  // End() does the work once
    End(index);
  }
}

void RoutineScheduler::End(size_t index) {
  Entry& e = entries_[index];
  if (!e.handle) return;
  if (e.running) {
    e.ended = true;  // finished by Resume once the routine returns control
    return;
  }
  // Everything needed later is copied out first: destroying the frame can run code that grows
  // entries_, which would leave e dangling.
  Routine::CoroutineHandle h = e.handle;
  uint64_t parent = e.parent;
  e.handle = {};
  e.ended = true;
  h.destroy();  // locals' destructors may start or stop routines
  if (parent == 0) return;
  size_t p = IndexOf(parent);
  if (p == kNone) return;
  Entry& pe = entries_[p];
  // A parent that is still running is inside StartChild and gets its answer from the return value,
  // so it must not be resumed here.
  if (pe.handle && !pe.running && pe.handle.promise().wait.kind == detail::WaitKind::Child) Resume(p);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  size_t index = IndexOf(handle.id);
  if (index != kNone) End(index);
}

void RoutineScheduler::StopOwnedBy(const Component& owner) {
  Handle<Component> key(const_cast<Component*>(&owner));
  // A parent precedes its child in start order, so it has already ended when the child does and
  // End does not resume it.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].owned && entries_[i].handle && entries_[i].owner == key) End(i);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  size_t index = IndexOf(handle.id);
  return index != kNone && entries_[index].handle && !entries_[index].ended;
}

size_t RoutineScheduler::count() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [](const Entry& e) { return e.handle && !e.ended; }));
}

size_t RoutineScheduler::IndexOf(uint64_t id) const {
  if (id == 0) return kNone;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].id == id) return entries_[i].handle ? i : kNone;
  }
  return kNone;
}

bool RoutineScheduler::Due(const Entry& e, uint64_t pass) const {
  const Routine::promise_type& p = e.handle.promise();
  if (p.waitPass >= pass) return false;  // began waiting in this very pass
  const Time& t = *time_;
  switch (p.wait.kind) {
    case detail::WaitKind::Frames:
      return t.frameCount() >= p.waitTarget;
    case detail::WaitKind::Seconds:
      return t.timeAsDouble() + kDeadlineSlack >= p.waitDeadline;
    case detail::WaitKind::Realtime:
      return t.realtimeSinceStartupAsDouble() + kDeadlineSlack >= p.waitDeadline;
    case detail::WaitKind::Until:
      // With no function given, both condition waits count as over, so the routine goes on instead
      // of waiting forever.
      return !p.wait.condition || p.wait.condition();
    case detail::WaitKind::While:
      return !p.wait.condition || !p.wait.condition();
    case detail::WaitKind::FixedStep:
    case detail::WaitKind::SecondsInFixedStep:
      return t.fixedStepCount() >= p.waitTarget;
    default:
      return false;
  }
}

void RoutineScheduler::RunPass(bool fixedStep, bool endOfFrame) {
  uint64_t pass = ++pass_;
  ++passDepth_;
  size_t n = entries_.size();  // routines started during the pass wait for the next
  for (size_t i = 0; i < n; ++i) {
    // Not used again after End or Resume, which may reallocate entries_.
    Entry& e = entries_[i];
    if (!e.handle || e.ended || e.running) continue;
    if (e.owned && !e.owner) {
      End(i);  // the owner went without telling us; never resume into it
      continue;
    }
    detail::WaitKind kind = e.handle.promise().wait.kind;
    // Fixed-step kinds resume only in the fixed pass and end-of-frame kinds only in theirs; the
    // rest belong to the update pass. A Child wait is never due, since End resumes it.
    bool fixedKind = kind == detail::WaitKind::FixedStep || kind == detail::WaitKind::SecondsInFixedStep;
    bool endKind = kind == detail::WaitKind::EndOfFrame;
    if (endOfFrame) {
      // Due does not know this kind, so the test against the current pass is repeated here.
      if (endKind && e.handle.promise().waitPass < pass) Resume(i);
    } else if (fixedKind == fixedStep && !endKind && Due(e, pass)) {
      Resume(i);
    }
  }
  --passDepth_;
  // Removing entries earlier would shift the indexes still held by the running pass and by Resume.
  if (passDepth_ == 0) Compact();
}

void RoutineScheduler::RunFixedStep() { RunPass(true, false); }
void RoutineScheduler::RunUpdate() { RunPass(false, false); }
void RoutineScheduler::RunEndOfFrame() { RunPass(false, true); }

void RoutineScheduler::Compact() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return !e.handle && !e.running; }),
                 entries_.end());
}

}  // namespace leapgrid
