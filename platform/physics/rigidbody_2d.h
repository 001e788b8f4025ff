// A 2D physics body on a GameObject.
//
// The body carries the colliders on its object and on descendants that have no
// body of their own. Before each physics step an object moved by code is put
// where its transform says (a teleport); after the step the object takes the
// body's position (and rotation, unless frozen). Setting values before the
// world has built the body is fine: they are applied when it is built.
//
// Structural changes (body type, simulated) take effect at the next step or
// query; inside contact hooks they wait until every event of the step has
// been dispatched.
#pragma once

#include "platform/base/fresh_on_copy.h"
#include "platform/base/vector.h"
#include "platform/core/component.h"

class b2Body;

namespace leapgrid {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Component {
 public:
  Rigidbody2D() = default;
  explicit Rigidbody2D(RigidbodyType2D type) : bodyType_(type) {}
  Rigidbody2D(const Rigidbody2D& other);
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

  // A body that is not simulated neither moves nor touches anything (its
  // contacts end after the next step); queries do not see it.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  // World units per second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // Multiplies the world's gravity for this body; 1 by default.
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // 1 by default, whatever the colliders' area.
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Fixed rotation: the body never turns.
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  // Linear and angular damping.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  // The body's position and rotation (degrees). Setting them moves the body at
  // once, and the object with it.
  Vector2 position() const;
  void SetPosition(Vector2 position);
  float rotation() const;
  void SetRotation(float degrees);

  // Moves the body to `position` during the next step, sweeping through what
  // lies between (a kinematic body pushes what it meets). Its own velocity is
  // kept for the steps after.
  void MovePosition(Vector2 position);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  // World bookkeeping. A copy of a body starts unlinked.
  struct Link {
    PhysicsWorld* world = nullptr;
    b2Body* body = nullptr;
    // The transform as the world last wrote or read it; a difference before
    // the step means code moved the object.
    Vector3 syncedPosition;
    float syncedRotation = 0.0f;
    Vector2 moveTarget;
    Vector2 velocityBeforeMove;
    bool hasMoveTarget = false;
    bool moving = false;
    bool dirty = true;
    bool massDirty = true;
  };

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  Vector2 velocity_;
  float angularVelocity_ = 0.0f;
  float gravityScale_ = 1.0f;
  float mass_ = 1.0f;
  bool freezeRotation_ = false;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  FreshOnCopy<Link> link_;
};

}  // namespace leapgrid
