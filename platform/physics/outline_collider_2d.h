// Closed outlines that collide only along their edges: the merged ground of a
// tilemap. Each loop keeps its solid side on the left (counter-clockwise
// around solid cells, clockwise around enclosed holes), so bodies touch it from
// the open side only, and a box sliding along a long floor meets no seams.
// Casts see the edges from both sides.
#pragma once

#include <vector>

#include "platform/physics/collider_2d.h"

namespace leapgrid {

class OutlineCollider2D final : public Collider2D {
 public:
  using Loop = std::vector<Vector2>;

  // Loops in the object's local space (offset added). A loop needs at least 3
  // points; shorter ones are skipped with a warning.
  const std::vector<Loop>& loops() const { return loops_; }
  void SetLoops(std::vector<Loop> loops);

  void BuildShapes(ShapeSink& sink) const override;

 private:
  std::vector<Loop> loops_;
};

}  // namespace leapgrid
