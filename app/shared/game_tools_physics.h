// Result types of the GameTools physics queries (declared in game_tools.h).
//
// The 2D members query the engine's 2D physics (platform/physics). The engine
// simulates no 3D physics, so the 3D members have nothing to hit: their types
// exist so that those members keep their buffers and their contract, and
// they always report 0 hits.
#pragma once

#include "platform/base/vector.h"
#include "platform/physics/raycast_hit_2d.h"

namespace leapgrid {

class GameObject;

// A 3D collider as a 3D query would report it.
struct Collider3D {
  GameObject* gameObject = nullptr;
};

// A 3D ray or sphere cast hit.
struct RaycastHit {
  Collider3D* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
};

// Whether 3D queries hit triggers: the global setting, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace leapgrid
