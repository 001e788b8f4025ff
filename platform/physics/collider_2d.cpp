/*
 * Ties a collider to its scene's PhysicsWorld: enabling adds it, disabling removes it. Setters do
 * not touch Box2D themselves; a real change marks the link dirty and notifies the world, while
 * setting the same value costs nothing.
 */
#include "platform/physics/collider_2d.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"

namespace leapgrid {

// The default copy is enough because FreshOnCopy gives the copy an empty link and cache.
Collider2D::Collider2D(const Collider2D& other) = default;

Collider2D::~Collider2D() {
  // Normally gone already through OnDisable; this covers a world that never
  // heard of the disable (a component freed with its object half-built).
  if (link_.world) link_.world->Forget(*this);
}

void Collider2D::OnEnable() { PhysicsWorld::Of(scene()).AddCollider(*this); }

void Collider2D::OnDisable() {
  if (link_.world) link_.world->RemoveCollider(*this);
}

void Collider2D::MarkShapeDirty() {
  // The flag is set even without a world, so a change made while unlinked is not lost.
  link_.dirty = true;
  if (link_.world) link_.world->NoteChange();
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  MarkShapeDirty();
}

void Collider2D::SetOffset(Vector2 offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  MarkShapeDirty();
}

void Collider2D::SetFriction(float friction) {
  if (friction_ == friction) return;
  friction_ = friction;
  MarkShapeDirty();
}

void Collider2D::SetBounciness(float bounciness) {
  if (bounciness_ == bounciness) return;
  bounciness_ = bounciness;
  MarkShapeDirty();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  const uint64_t version = scene().hierarchyVersion();
  // Holds for a null answer too, so a static collider does not repeat the walk until the hierarchy
  // version changes.
  if (carrierCache_.version == version) return carrierCache_.body;
  Rigidbody2D* found = nullptr;
  for (const Transform* t = &transform(); t && !found; t = t->parent()) {
    const GameObject& o = t->gameObject();
    for (int i = 0; i < o.componentCount() && !found; ++i) {
      auto* body = dynamic_cast<Rigidbody2D*>(&o.componentAt(i));
      // A disabled body is passed over, and the search goes on to the ancestors.
      if (body && body->isActiveAndEnabled()) found = body;
    }
  }
  carrierCache_.version = version;
  carrierCache_.body = found;
  return found;
}

}  // namespace leapgrid
