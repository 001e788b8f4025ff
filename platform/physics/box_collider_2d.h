// An axis-aligned box (in its object's space) centred on the offset.
#pragma once

#include "platform/physics/collider_2d.h"

namespace leapgrid {

class BoxCollider2D final : public Collider2D {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vector2 size) : size_(size) {}

  // Width and height; 1 x 1 by default. A box with a zero side has no shape.
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);

  void BuildShapes(ShapeSink& sink) const override;

 private:
  Vector2 size_{1.0f, 1.0f};
};

}  // namespace leapgrid
