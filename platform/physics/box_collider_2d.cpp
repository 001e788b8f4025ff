/*
 * Hands the box to the physics world as four corners around the offset, and marks the shape for
 * rebuilding when its size changes.
 */
#include "platform/physics/box_collider_2d.h"

namespace leapgrid {

void BoxCollider2D::SetSize(Vector2 size) {
  if (size_ == size) return;
  size_ = size;
  MarkShapeDirty();
}

void BoxCollider2D::BuildShapes(ShapeSink& sink) const {
  // Half extents: a 2 x 1 box at offset (0, 0) spans (-1, -0.5) to (1, 0.5).
  Vector2 h = size_ * 0.5f;
  Vector2 c = offset();
  Vector2 corners[4] = {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}};
  sink.AddPolygon(corners);
}

}  // namespace leapgrid
