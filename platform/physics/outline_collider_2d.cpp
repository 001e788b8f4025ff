/*
 * Keeps the outline's loops and feeds them to the shape sink one at a time, shifting a copy when
 * the collider has an offset.
 */
#include "platform/physics/outline_collider_2d.h"

namespace leapgrid {

void OutlineCollider2D::SetLoops(std::vector<Loop> loops) {
  loops_ = std::move(loops);
  MarkShapeDirty();
}

void OutlineCollider2D::BuildShapes(ShapeSink& sink) const {
  std::vector<Vector2> moved;
  for (const Loop& loop : loops_) {
    if (offset() == Vector2{}) {
      sink.AddLoop(loop);
      continue;
    }
    moved = loop;
    for (Vector2& p : moved) p += offset();
    sink.AddLoop(moved);
  }
}

}  // namespace leapgrid
