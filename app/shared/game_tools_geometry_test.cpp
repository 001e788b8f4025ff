#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/shared/game_tools.h"
#include "platform/base/random.h"

namespace leapgrid {
namespace {

TEST(GameToolsBorder, EvenOddTestOnTheXzPlane) {
  // A concave "U": the notch between the arms is outside. y is ignored.
  const std::vector<Vector3> u = {{0, 5, 0}, {3, 5, 0}, {3, 5, 3}, {2, 5, 3}, {2, 5, 1}, {1, 5, 1}, {1, 5, 3}, {0, 5, 3}};
  const struct {
    Vector3 point;
    bool inside;
  } cases[] = {
      {{0.5f, 0, 2}, true},   // left arm
      {{2.5f, 9, 2}, true},   // right arm
      {{1.5f, 0, 0.5f}, true},
      {{1.5f, 0, 2}, false},  // the notch
      {{4, 0, 1}, false},
      {{-1, 0, 1}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameTools::IsPointInBorder(u, c.point), c.inside) << c.point.x << "," << c.point.z;
  }
  const std::vector<Vector3> line = {{0, 0, 0}, {4, 0, 4}};
  EXPECT_FALSE(GameTools::IsPointInBorder(line, {1, 0, 1}));
  EXPECT_FALSE(GameTools::IsPointInBorder({}, {0, 0, 0}));
}

TEST(GameToolsCircle, PointsLieOnTheXzPlaneWithinTheDiameter) {
  Random::InitState(11);
  double sumX = 0;
  int innerQuarter = 0;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    const Vector3 inside = GameTools::RandomInsideCircle(2.0f);
    EXPECT_EQ(inside.y, 0.0f);
    EXPECT_LE(inside.magnitude(), 2.0f + 1e-5f);
    sumX += inside.x;
    // Uniform over the area: a quarter of the points within half the radius.
    if (inside.magnitude() < 1.0f) ++innerQuarter;
    const Vector3 on = GameTools::RandomOnCircle(2.0f);
    EXPECT_EQ(on.y, 0.0f);
    EXPECT_NEAR(on.magnitude(), 2.0f, 1e-4f);
  }
  EXPECT_NEAR(sumX / kDraws, 0.0, 0.1);
  EXPECT_NEAR(static_cast<double>(innerQuarter) / kDraws, 0.25, 0.04);
}

}  // namespace
}  // namespace leapgrid
