// Bullet: flies from its cannon; any "Ground" but its own cannon stops it,
// and it kills the character on touch.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Cannon;

class Bullet : public Component {
 public:
  static constexpr const char* kGroundTag = "Ground";

  Handle<Cannon> cannon;
  float moveSpeed = 0.0f;

  // Remembers the cannon that fired it.
  void Init(float bulletMoveSpeed, Cannon* firedBy);

  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace leapgrid
