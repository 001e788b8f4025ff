// Cannon: fires bullets along its local up direction.
//
// Nothing in code decides when: the cannon's firing animation raises the
// animation event "SetBullet", so the animation sets the firing rate and the
// two cannon kinds differ by their animations alone (tile_templates.cpp).
// Bullets come from the object pool named after the bullet template, under
// game control's pooled-object root.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class PoolObjectControl;

class Cannon : public Component {
 public:
  static constexpr const char* kFireEvent = "SetBullet";
  // Bullets made in advance when the pool is registered.
  static constexpr int kPreallocatedBullets = 3;
  // Game seconds a bullet flies before it goes back to the pool.
  static constexpr float kBulletLifetime = 1.0f;

  // The bullet's template: a prefab name, which also names its pool.
  std::string bullet;
  float bulletMoveSpeed = 30.0f;
  // The last bullet fired.
  Handle<PoolObjectControl> bulletPoolObj;

  // Fires one bullet.
  void SetBullet();

  void OnAnimationEvent(const AnimationEvent& event) override;

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace leapgrid
