// What a 2D contact hook is told.
//
// The physics module owns colliders and bodies; the core only declares them so
// that components can receive contacts without the core depending on physics.
// The physics module fills these after its step and calls the hooks of
// Component (OnTriggerEnter2D, OnCollisionEnter2D, ...).
#pragma once

#include "platform/base/vector.h"

namespace leapgrid {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;  // from the other collider towards this one
};

// A solid contact as seen by one of the two objects.
struct Collision2D {
  static constexpr int kMaxContacts = 2;  // a 2D manifold has at most two points

  GameObject* gameObject = nullptr;     // the other object
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // this object's collider
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body, null when it has none
  Rigidbody2D* otherRigidbody = nullptr;
  Vector2 relativeVelocity;
  int contactCount = 0;
  ContactPoint2D contacts[kMaxContacts];
};

}  // namespace leapgrid
