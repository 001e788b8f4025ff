/*
 * Keeps a body's settings in its own fields and passes them to the Box2D body once there is one.
 * Velocities, gravity scale and damping reach it at once, while type, simulated and mass only set
 * a dirty flag and call NoteChange, leaving the work to the world's next flush. Enabling registers
 * with the scene's world; disabling and destruction leave it through link_.world.
 */
#include "platform/physics/rigidbody_2d.h"

#include <box2d/b2_body.h>

#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/physics/box2d_math.h"
#include "platform/physics/physics_world.h"

namespace leapgrid {

using physics_detail::AngleToDegrees;
using physics_detail::FromB2;
using physics_detail::kDegreesToRadians;
using physics_detail::kRadiansToDegrees;
using physics_detail::ToB2;

// Settings are copied but link_ starts fresh, so the copy has no world or Box2D body until it is
// enabled itself.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other) = default;

// The world's lists hold raw pointers, so it must hear of this before the memory goes.
Rigidbody2D::~Rigidbody2D() {
  if (link_.world) link_.world->Forget(*this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Of(scene()).AddBody(*this); }

void Rigidbody2D::OnDisable() {
  if (link_.world) link_.world->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (bodyType_ == type) return;
  bodyType_ = type;
  link_.dirty = true;
  if (link_.world) link_.world->NoteChange();
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (simulated_ == simulated) return;
  simulated_ = simulated;
  link_.dirty = true;
  if (link_.world) link_.world->NoteChange();
}

// Steps change the Box2D body's velocity, so that value wins once the body is built; the field
// holds the value to start with.
Vector2 Rigidbody2D::velocity() const { return link_.body ? FromB2(link_.body->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  velocity_ = velocity;
  if (link_.body) link_.body->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
  return link_.body ? link_.body->GetAngularVelocity() * kRadiansToDegrees : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (link_.body) link_.body->SetAngularVelocity(degreesPerSecond * kDegreesToRadians);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (link_.body) link_.body->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float mass) {
  // Written as a negation so that NaN is refused too.
  if (!(mass > 0.0f)) {
    log::Warning("Rigidbody2D on " + gameObject().name() + ": mass must be above 0; kept " + std::to_string(mass_));
    return;
  }
  if (mass_ == mass) return;
  mass_ = mass;
  link_.massDirty = true;
  if (link_.world) link_.world->NoteChange();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  if (freezeRotation_ == freeze) return;
  freezeRotation_ = freeze;
  if (link_.body) link_.body->SetFixedRotation(freeze);
  // Box2D's SetFixedRotation recomputes the mass from the fixtures, so the world has to settle the
  // body's mass again.
  link_.massDirty = true;
  if (link_.world) link_.world->NoteChange();
}

void Rigidbody2D::SetDrag(float drag) {
  drag_ = drag;
  if (link_.body) link_.body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (link_.body) link_.body->SetAngularDamping(drag);
}

Vector2 Rigidbody2D::position() const {
  return link_.body ? FromB2(link_.body->GetPosition()) : transform().position().xy();
}

void Rigidbody2D::SetPosition(Vector2 position) {
  Transform& t = transform();
  t.SetPosition({position.x, position.y, t.position().z});
  // Drops a pending MovePosition, which would otherwise pull the body away again in the next step.
  link_.hasMoveTarget = false;
  if (link_.body) {
    link_.body->SetTransform(ToB2(position), link_.body->GetAngle());
    // Read back from the transform, so the world's comparison before the step finds no difference
    // and does not take this for another move by code.
    link_.syncedPosition = t.position();
  }
}

float Rigidbody2D::rotation() const {
  return link_.body ? AngleToDegrees(link_.body->GetAngle()) : transform().rotation();
}

void Rigidbody2D::SetRotation(float degrees) {
  Transform& t = transform();
  t.SetRotation(degrees);
  if (link_.body) {
    link_.body->SetTransform(link_.body->GetPosition(), degrees * kDegreesToRadians);
    link_.syncedRotation = t.rotation();
  }
}

// Only notes the target for the next step; a second call before then replaces the first.
void Rigidbody2D::MovePosition(Vector2 position) {
  link_.moveTarget = position;
  link_.hasMoveTarget = true;
}

}  // namespace leapgrid
