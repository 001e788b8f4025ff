/*
 * Turns a corner list into convex counter-clockwise pieces. ConvexPieces cleans the corners first,
 * then fixes the winding, and only then tests for convexity or clips ears, since those tests read
 * a positive Cross as a left turn. Each piece must pass Usable before it is kept, so slivers are
 * dropped. Nothing is remembered between calls.
 */
#include "platform/physics/polygon_pieces.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_common.h>

namespace leapgrid::physics_detail {
namespace {

// Box2D welds corners closer than half a linear slop; stay clear of that.
constexpr float kMinSide = b2_linearSlop;
constexpr float kMinTwiceArea = 2.0f * b2_linearSlop * b2_linearSlop;

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool TooClose(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < kMinSide * kMinSide; }

// Drops near-duplicate neighbours and corners on a straight line.
std::vector<Vector2> Clean(std::span<const Vector2> points) {
  std::vector<Vector2> out;
  for (Vector2 p : points) {
    if (out.empty() || !TooClose(out.back(), p)) out.push_back(p);
  }
  while (out.size() > 1 && TooClose(out.front(), out.back())) out.pop_back();
  // A removal gives both neighbours a new neighbour, so the scan starts over until a whole pass
  // removes nothing.
  bool changed = true;
  while (changed && out.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
      Vector2 prev = out[(i + out.size() - 1) % out.size()];
      Vector2 next = out[(i + 1) % out.size()];
      // Cross is twice the triangle's area, so dividing by the base gives the corner's height:
      // (0,0), (1,0), (2,0) gives 0 / 2 = 0 and the middle corner goes. The lower bound avoids
      // dividing by zero when both neighbours coincide.
      float side = std::max((next - prev).magnitude(), kMinSide);
      // Distance of the corner from the line through its neighbours.
      if (std::fabs(Cross(prev, out[i], next)) / side < 0.5f * kMinSide) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        break;
      }
    }
  }
  return out;
}

bool IsConvex(const std::vector<Vector2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0.0f) return false;
  }
  return true;
}

bool Usable(const std::vector<Vector2>& piece) {
  if (piece.size() < 3) return false;
  for (size_t i = 0; i < piece.size(); ++i) {
    if (TooClose(piece[i], piece[(i + 1) % piece.size()])) return false;
  }
  return TwiceSignedArea(piece) > kMinTwiceArea;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a corner touching a
// candidate ear blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

}  // namespace

// Shoelace sum over the sides, the last one closing the loop. The square (0,0), (1,0), (1,1),
// (0,1) gives 0 + 1 + 1 + 0 = 2; reversed it gives -2.
float TwiceSignedArea(std::span<const Vector2> points) {
  float sum = 0.0f;
  for (size_t i = 0; i < points.size(); ++i) {
    Vector2 a = points[i];
    Vector2 b = points[(i + 1) % points.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

std::vector<std::vector<Vector2>> ConvexPieces(std::span<const Vector2> points) {
  std::vector<Vector2> poly = Clean(points);
  std::vector<std::vector<Vector2>> pieces;
  if (poly.size() < 3) return pieces;
  if (TwiceSignedArea(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
  if (std::fabs(TwiceSignedArea(poly)) <= kMinTwiceArea) return pieces;
  if (IsConvex(poly) && static_cast<int>(poly.size()) <= kMaxPieceCorners) {
    if (Usable(poly)) pieces.push_back(std::move(poly));
    return pieces;
  }
  // Ear clipping: cut off a convex corner whose triangle holds no other corner.
  while (poly.size() > 3) {
    bool cut = false;
    for (size_t i = 0; i < poly.size(); ++i) {
      size_t ip = (i + poly.size() - 1) % poly.size();
      size_t in = (i + 1) % poly.size();
      Vector2 a = poly[ip];
      Vector2 b = poly[i];
      Vector2 c = poly[in];
      if (Cross(a, b, c) <= 0.0f) continue;
      bool empty = true;
      for (size_t k = 0; k < poly.size() && empty; ++k) {
        if (k == ip || k == i || k == in) continue;
        if (InTriangle(poly[k], a, b, c)) empty = false;
      }
      if (!empty) continue;
      std::vector<Vector2> triangle{a, b, c};
      if (Usable(triangle)) pieces.push_back(std::move(triangle));
      // The corner goes even when its triangle was too thin to keep, so each cut shortens the
      // loop: five corners take two cuts and leave the last triangle.
      poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
      break;
    }
    if (!cut) return pieces;  // crosses itself
  }
  if (Usable(poly)) pieces.push_back(std::move(poly));
  return pieces;
}

}  // namespace leapgrid::physics_detail
