// Ghost: drifts towards the character once it comes near, through walls, and
// kills it on touch. The two ghost kinds share this component with different
// values (tile_templates.cpp).
#pragma once

#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace leapgrid {

class Animator;
class Rigidbody2D;
class SpriteRenderer;

class Ghost : public Component {
 public:
  static constexpr const char* kMoveParameter = "Move";

  float moveSpeed = 2.0f;          // units per second
  float startMoveDistance = 2.0f;  // the character must come closer than this
  Handle<Rigidbody2D> rb;
  Handle<SpriteRenderer> sr;
  Handle<Animator> animator;
  Handle<Transform> target;
  bool isMoveToTarget = false;
  Vector2 moveDir;

  // Aims at the character and decides whether it is near enough to chase.
  void CheckTarget();

  void OnTriggerEnter2D(Collider2D& other) override;

 protected:
  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace leapgrid
