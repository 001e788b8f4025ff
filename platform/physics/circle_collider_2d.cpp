/*
 * Hands the circle to the physics world and marks the shape for rebuilding when the radius
 * changes.
 */
#include "platform/physics/circle_collider_2d.h"

namespace leapgrid {

void CircleCollider2D::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  MarkShapeDirty();
}

void CircleCollider2D::BuildShapes(ShapeSink& sink) const { sink.AddCircle(offset(), radius_); }

}  // namespace leapgrid
