// The pair table behind the contact hooks.
//
// After each step the world lists every touching fixture pair; the tracker
// counts them per collider pair (a chain outline touches through several
// edges at once) and compares with the table of the step before: a new pair
// is an enter, a vanished one an exit. Pairs are keyed by the colliders'
// instance ids, so the event order follows creation order and never Box2D's
// internal lists or addresses: exits first, then enters, each by key.
//
// A collider that leaves the simulation (disabled, deactivated, destroyed)
// is dropped at once: an exit for every pair whose enter was delivered. Events
// raised while others are being delivered join the same queue, so hooks never
// nest and a pair whose collider went away before its enter was delivered
// is skipped altogether.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/contact.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Collider2D;

class ContactTracker {
 public:
  // Where two solid colliders touch, seen from `a`: `normal` points from a to b.
  struct Sample {
    int pointCount = 0;
    Vector2 points[Collision2D::kMaxContacts];
    Vector2 normal;
  };

  // Collects one step's touching pairs; EndStep turns them into events.
  void BeginStep();
  void AddTouching(Collider2D& a, Collider2D& b, bool trigger, const Sample& sample);
  void EndStep();

  // Ends every pair of `collider` (see above); without `raiseExits` the pairs
  // just vanish (the collider is being freed and nobody may look at it).
  void Drop(const Collider2D& collider, bool raiseExits);
  // Forgets everything without events (the world is going away).
  void Clear();

  // Delivers queued events; returns at once when already delivering.
  void Dispatch();
  bool dispatching() const { return dispatching_; }
  bool hasPendingEvents() const { return cursor_ < events_.size(); }

  int pairCount() const { return static_cast<int>(pairs_.size()); }
  // How many fixture contacts make up the pair, 0 when the two do not touch.
  int TouchCount(const Collider2D& a, const Collider2D& b) const;

 private:
  struct Key {
    uint64_t lo = 0;
    uint64_t hi = 0;
    bool operator==(const Key&) const = default;
    bool operator<(const Key& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
  };
  struct Pair {
    Key key;
    Handle<Collider2D> lo;
    Handle<Collider2D> hi;
    int count = 0;
    bool trigger = false;
    bool notified = false;  // its enter was delivered
    uint64_t serial = 0;
    Sample sample;  // seen from lo
  };
  enum class Kind { Enter, Exit };
  struct Event {
    Kind kind;
    bool trigger;
    Key key;
    uint64_t serial;
    Handle<Collider2D> lo;
    Handle<Collider2D> hi;
    Sample sample;
  };

  static Key KeyOf(const Collider2D& a, const Collider2D& b);
  Pair* FindPair(const Key& key);
  const Pair* FindPair(const Key& key) const;
  void Deliver(const Event& event);

  std::vector<Pair> pairs_;    // sorted by key
  std::vector<Pair> current_;  // this step's touching pairs, being collected
  std::vector<Pair> merged_;   // scratch for EndStep
  std::vector<Event> events_;
  std::vector<Event> enters_;  // scratch for EndStep
  size_t cursor_ = 0;
  uint64_t nextSerial_ = 1;
  bool dispatching_ = false;
};

}  // namespace leapgrid
