// One UI graphic under a screen point.
#pragma once

#include "platform/base/vector.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Graphic;

struct RaycastResult {
  ObjectHandle gameObject;
  Handle<Graphic> graphic;
  Vector2 screenPosition;
  Vector3 worldPosition;
  // Position in drawing order among all hits of the same cast: 0 is the
  // top-most.
  int index = 0;

  bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace leapgrid
