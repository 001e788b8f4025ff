// Splitting polygons into the convex pieces a Box2D polygon shape accepts.
#pragma once

#include <span>
#include <vector>

#include "platform/base/vector.h"

namespace leapgrid::physics_detail {

// Box2D takes convex polygons of at most this many corners.
inline constexpr int kMaxPieceCorners = 8;

// Convex pieces covering the simple polygon `points` (either winding), each
// counter-clockwise with 3 to kMaxPieceCorners corners and no side or area too
// small for Box2D. Near-duplicate and collinear corners are dropped first. A
// convex polygon that fits stays whole; anything else is cut into triangles.
// A degenerate polygon gives nothing; a self-crossing one gives what could be
// cut before the crossing stopped the cutting.
std::vector<std::vector<Vector2>> ConvexPieces(std::span<const Vector2> points);

// Twice the signed area: positive for counter-clockwise.
float TwiceSignedArea(std::span<const Vector2> points);

}  // namespace leapgrid::physics_detail
