#include <cmath>
#include <numbers>

#include "app/shared/game_tools.h"
#include "platform/base/random.h"

namespace leapgrid {
namespace {

// Uniform in the unit disc: the square root of a uniform radius spreads the
// points evenly over the area.
Vector3 RandomInUnitDisc() {
  const float radius = std::sqrt(Random::value());
  const float angle = Random::value() * 2.0f * std::numbers::pi_v<float>;
  return {radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
}

}  // namespace

Vector3 GameTools::RandomInsideCircle(float diameter) { return RandomInUnitDisc() * diameter; }

Vector3 GameTools::RandomOnCircle(float diameter) { return RandomInUnitDisc().normalized() * diameter; }

bool GameTools::IsPointInBorder(std::span<const Vector3> borderPoints, Vector3 point) {
  if (borderPoints.size() <= 2) return false;
  bool inside = false;
  for (std::size_t i = 0, j = borderPoints.size() - 1; i < borderPoints.size(); j = i++) {
    const Vector3& a = borderPoints[i];
    const Vector3& b = borderPoints[j];
    if ((a.z > point.z) != (b.z > point.z) && point.x < (b.x - a.x) * (point.z - a.z) / (b.z - a.z) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

}  // namespace leapgrid
