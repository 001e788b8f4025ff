#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace leapgrid {
namespace {

Vector2 VelocityOf(const Rigidbody2D* body) { return body ? body->velocity() : Vector2{}; }

template <class Call>
void CallHooks(GameObject& object, Call call) {
  if (!object.activeInHierarchy()) return;
  // Index loop: a hook may add components to its object.
  for (int i = 0; i < object.componentCount() && object.activeInHierarchy(); ++i) {
    Component& c = object.componentAt(i);
    if (!c.isDestroying()) call(c);
  }
}

// The collider's object hears the contact, and so does its body's object when
// the collider sits on a child.
template <class Call>
void CallHooksFor(Collider2D& self, Call call) {
  GameObject& own = self.gameObject();
  Rigidbody2D* body = self.attachedRigidbody();
  GameObject* carrier = body ? &body->gameObject() : nullptr;
  CallHooks(own, call);
  if (carrier && carrier != &own) CallHooks(*carrier, call);
}

}  // namespace

ContactTracker::Key ContactTracker::KeyOf(const Collider2D& a, const Collider2D& b) {
  uint64_t ia = a.instanceId();
  uint64_t ib = b.instanceId();
  return ia < ib ? Key{ia, ib} : Key{ib, ia};
}

ContactTracker::Pair* ContactTracker::FindPair(const Key& key) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, const Key& k) { return p.key < k; });
  return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

const ContactTracker::Pair* ContactTracker::FindPair(const Key& key) const {
  return const_cast<ContactTracker*>(this)->FindPair(key);
}

void ContactTracker::BeginStep() { current_.clear(); }

void ContactTracker::AddTouching(Collider2D& a, Collider2D& b, bool trigger, const Sample& sample) {
  Pair p;
  p.key = KeyOf(a, b);
  bool aIsLo = a.instanceId() == p.key.lo;
  p.lo = aIsLo ? &a : &b;
  p.hi = aIsLo ? &b : &a;
  p.count = 1;
  p.serial = current_.size();  // the world's contact order, until EndStep
  p.trigger = trigger;
  p.sample = sample;
  if (!aIsLo) p.sample.normal = -p.sample.normal;
  current_.push_back(p);
}

void ContactTracker::EndStep() {
  // For a pair touching through several fixtures the first sample in the
  // world's contact order is kept, which repeats with the world.
  std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
    return x.key == y.key ? x.serial < y.serial : x.key < y.key;
  });
  merged_.clear();
  for (const Pair& p : current_) {
    if (!merged_.empty() && merged_.back().key == p.key) {
      Pair& m = merged_.back();
      ++m.count;
      if (m.sample.pointCount == 0) m.sample = p.sample;
      continue;
    }
    merged_.push_back(p);
  }

  // Walk the old table and the new list together (both sorted by key).
  enters_.clear();  // kept apart so that exits go first
  size_t i = 0;
  size_t j = 0;
  while (i < pairs_.size() || j < merged_.size()) {
    bool takeOld = j == merged_.size() || (i < pairs_.size() && pairs_[i].key < merged_[j].key);
    bool takeNew = i == pairs_.size() || (j < merged_.size() && merged_[j].key < pairs_[i].key);
    if (takeOld) {
      Pair& old = pairs_[i++];
      if (old.notified) events_.push_back({Kind::Exit, old.trigger, old.key, old.serial, old.lo, old.hi, {}});
      old.count = 0;  // marks it for removal below
      continue;
    }
    Pair& now = merged_[j++];
    if (takeNew) {
      now.serial = nextSerial_++;
      enters_.push_back({Kind::Enter, now.trigger, now.key, now.serial, now.lo, now.hi, now.sample});
      continue;
    }
    // The same pair: still touching, unless it changed between trigger and solid.
    Pair& old = pairs_[i++];
    if (old.trigger != now.trigger) {
      if (old.notified) events_.push_back({Kind::Exit, old.trigger, old.key, old.serial, old.lo, old.hi, {}});
      now.serial = nextSerial_++;
      enters_.push_back({Kind::Enter, now.trigger, now.key, now.serial, now.lo, now.hi, now.sample});
    } else {
      now.serial = old.serial;
      now.notified = old.notified;
    }
  }
  events_.insert(events_.end(), enters_.begin(), enters_.end());
  pairs_.swap(merged_);
}

void ContactTracker::Drop(const Collider2D& collider, bool raiseExits) {
  uint64_t id = collider.instanceId();
  size_t kept = 0;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    Pair& p = pairs_[i];
    if (p.key.lo == id || p.key.hi == id) {
      if (p.notified && raiseExits) events_.push_back({Kind::Exit, p.trigger, p.key, p.serial, p.lo, p.hi, {}});
      continue;
    }
    if (kept != i) pairs_[kept] = p;
    ++kept;
  }
  pairs_.resize(kept);
}

void ContactTracker::Clear() {
  pairs_.clear();
  current_.clear();
  events_.clear();
  cursor_ = 0;
}

int ContactTracker::TouchCount(const Collider2D& a, const Collider2D& b) const {
  const Pair* p = FindPair(KeyOf(a, b));
  return p ? p->count : 0;
}

void ContactTracker::Dispatch() {
  if (dispatching_) return;
  dispatching_ = true;
  while (cursor_ < events_.size()) {
    Event event = events_[cursor_++];  // a copy: hooks may grow the queue
    if (event.kind == Kind::Enter) {
      Pair* p = FindPair(event.key);
      if (!p || p->serial != event.serial) continue;  // ended before anyone heard of it
      p->notified = true;
    }
    Deliver(event);
  }
  events_.clear();
  cursor_ = 0;
  dispatching_ = false;
}

void ContactTracker::Deliver(const Event& event) {
  Collider2D* lo = event.lo.Get();
  Collider2D* hi = event.hi.Get();
  if (!lo || !hi) return;
  bool enter = event.kind == Kind::Enter;
  for (int side = 0; side < 2; ++side) {
    Collider2D& self = side == 0 ? *lo : *hi;
    Collider2D& other = side == 0 ? *hi : *lo;
    if (event.trigger) {
      CallHooksFor(self, [&](Component& c) {
        if (enter) {
          c.OnTriggerEnter2D(other);
        } else {
          c.OnTriggerExit2D(other);
        }
      });
      continue;
    }
    Collision2D collision;
    collision.gameObject = &other.gameObject();
    collision.collider = &other;
    collision.otherCollider = &self;
    collision.rigidbody = other.attachedRigidbody();
    collision.otherRigidbody = self.attachedRigidbody();
    collision.relativeVelocity = VelocityOf(collision.rigidbody) - VelocityOf(collision.otherRigidbody);
    if (enter) {
      // The sample's normal points from lo to hi; each side is told the
      // normal from the other collider towards itself.
      Vector2 normal = side == 0 ? -event.sample.normal : event.sample.normal;
      collision.contactCount = event.sample.pointCount;
      for (int k = 0; k < event.sample.pointCount; ++k) {
        collision.contacts[k] = {event.sample.points[k], normal};
      }
    }
    CallHooksFor(self, [&](Component& c) {
      if (enter) {
        c.OnCollisionEnter2D(collision);
      } else {
        c.OnCollisionExit2D(collision);
      }
    });
  }
}

}  // namespace leapgrid
