// Colliders: the shapes a 2D physics body is made of.
//
// A collider belongs to the nearest enabled Rigidbody2D on its object or an
// ancestor; without one it is static ground of its own. Shapes follow the
// object's transform: offset, rotation and scale (a negative scale mirrors)
// are applied when the world builds the collider, and again whenever they
// change. Layer and tag come from the GameObject.
//
// Contact hooks (Component::OnTriggerEnter2D and the rest) are called after the
// physics step on every component of the collider's object, and of the
// attached body's object when that is another one. A disabled component still
// hears contacts (so it can enable itself in response); an inactive object
// hears nothing. A pair counts as a trigger contact when either collider is a
// trigger. Collision2D's relativeVelocity is the other body's velocity minus
// this one's.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/fresh_on_copy.h"
#include "platform/base/vector.h"
#include "platform/core/component.h"

class b2Body;
class b2Fixture;

namespace leapgrid {

class PhysicsWorld;
class Rigidbody2D;

// Receives a collider's shapes in its object's local space (offset already
// added); the world turns them into body space.
class ShapeSink {
 public:
  virtual void AddCircle(Vector2 center, float radius) = 0;
  // A simple polygon in either winding; concave ones are split into pieces.
  virtual void AddPolygon(std::span<const Vector2> points) = 0;
  // A closed outline with the solid side on its left (counter-clockwise around
  // solid, clockwise around a hole). Only the outline collides: a body moving
  // along it meets no inner edges.
  virtual void AddLoop(std::span<const Vector2> points) = 0;

 protected:
  ~ShapeSink() = default;
};

class Collider2D : public Component {
 public:
  Collider2D() = default;
  Collider2D(const Collider2D& other);
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  // Friction defaults to 0.4 and bounciness to 0; a pair mixes frictions by
  // their geometric mean and takes the larger bounciness.
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The enabled Rigidbody2D that carries this collider (on this object or the
  // nearest ancestor that has one), or null for a static collider.
  Rigidbody2D* attachedRigidbody() const;

  // The world shapes, for the world to build. Implemented by each kind.
  virtual void BuildShapes(ShapeSink& sink) const = 0;

 protected:
  void OnEnable() final;
  void OnDisable() final;
  // Call after a change of shape data (size, radius, points).
  void MarkShapeDirty();

 private:
  friend class PhysicsWorld;

  // World bookkeeping. A copy of a collider starts unlinked.
  struct Link {
    PhysicsWorld* world = nullptr;
    Rigidbody2D* carrier = nullptr;  // body the fixtures are on, null for the own static body
    b2Body* body = nullptr;          // the b2Body holding the fixtures
    b2Body* ownBody = nullptr;       // set when that body is this collider's own static body
    std::vector<b2Fixture*> fixtures;
    // What the fixtures were built for: scale and pose relative to the body.
    Vector2 builtScale;
    Vector2 builtOffset;
    float builtRotation = 0.0f;
    // The transform chain stamp the pose was last checked at: while it
    // stays, nothing that moves the collider has changed.
    uint64_t checkedStamp = 0;
    bool built = false;
    bool dirty = true;
  };

  // attachedRigidbody's last answer and the scene's hierarchy version it
  // holds for (the walk is costly and runs for every collider on every
  // physics flush). A copy starts without one.
  struct CarrierCache {
    uint64_t version = 0;
    Rigidbody2D* body = nullptr;
  };

  bool isTrigger_ = false;
  Vector2 offset_;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
  FreshOnCopy<Link> link_;
  mutable FreshOnCopy<CarrierCache> carrierCache_;
};

}  // namespace leapgrid
