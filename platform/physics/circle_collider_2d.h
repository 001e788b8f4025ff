// A circle centred on the offset. Under a non-uniform scale the radius takes
// the larger of the two scale factors.
#pragma once

#include "platform/physics/collider_2d.h"

namespace leapgrid {

class CircleCollider2D final : public Collider2D {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius) : radius_(radius) {}

  // 0.5 by default. A radius of 0 has no shape.
  float radius() const { return radius_; }
  void SetRadius(float radius);

  void BuildShapes(ShapeSink& sink) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace leapgrid
