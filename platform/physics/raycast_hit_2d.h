// What a 2D ray or box cast reports, and which colliders it considers.
#pragma once

#include <cstdint>

#include "platform/base/vector.h"
#include "platform/core/layer_mask.h"

namespace leapgrid {

class Collider2D;
class Rigidbody2D;
class Transform;

// One collider hit by a cast. The pointers stay valid until the end of the
// frame (objects are freed only then); hold a Handle to keep one longer.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // the collider's attached body, null for a plain static collider
  Transform* transform = nullptr;    // the collider's object
  Vector2 point;                     // where the surface was hit, in world space
  Vector2 normal;                    // surface normal at `point`, pointing out of the hit collider
  Vector2 centroid;                  // ray: same as point; box cast: the box centre at the hit
  float distance = 0.0f;             // along the cast, from the origin
  float fraction = 0.0f;             // distance / cast length

  explicit operator bool() const { return collider != nullptr; }
};

// Every layer except "Ignore Raycast".
inline constexpr uint32_t kDefaultRaycastLayers = ~LayerMask::Bit(LayerMask::kIgnoreRaycast);

struct QueryFilter2D {
  uint32_t layerMask = kDefaultRaycastLayers;
  // Trigger colliders are hit too unless this is false.
  bool hitTriggers = true;
  // A cast that starts inside a collider reports it at distance 0 with the
  // normal against the cast direction (a ray cannot otherwise see the inside
  // of a box or circle).
  bool startInColliders = true;
};

}  // namespace leapgrid
