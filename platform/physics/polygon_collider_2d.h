// A polygon given by its corner points (offset added). Convex or concave, in
// either winding; it must not cross itself. Concave polygons, and convex ones
// with more corners than Box2D takes, are split into triangles.
#pragma once

#include <vector>

#include "platform/physics/collider_2d.h"

namespace leapgrid {

class PolygonCollider2D final : public Collider2D {
 public:
  PolygonCollider2D();
  explicit PolygonCollider2D(std::vector<Vector2> points) : points_(std::move(points)) {}

  // A 1 x 1 square around the origin by default.
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

  void BuildShapes(ShapeSink& sink) const override;

 private:
  std::vector<Vector2> points_;
};

}  // namespace leapgrid
