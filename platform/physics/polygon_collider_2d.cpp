/*
 * Keeps a polygon collider's corners and hands them to the shape sink, shifted by the offset.
 */
#include "platform/physics/polygon_collider_2d.h"

namespace leapgrid {

PolygonCollider2D::PolygonCollider2D() : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  MarkShapeDirty();
}

void PolygonCollider2D::BuildShapes(ShapeSink& sink) const {
  if (offset() == Vector2{}) {
    sink.AddPolygon(points_);
    return;
  }
  // Shifts a copy, so points() keeps returning the corners without the offset.
  std::vector<Vector2> moved(points_);
  for (Vector2& p : moved) p += offset();
  sink.AddPolygon(moved);
}

}  // namespace leapgrid
