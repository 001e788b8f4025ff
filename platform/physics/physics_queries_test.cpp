#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/physics/outline_collider_2d.h"
#include "platform/physics/physics_test_support.h"
#include "platform/physics/polygon_collider_2d.h"

namespace leapgrid {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class Queries : public testing::PhysicsScene {
 protected:
  std::vector<std::string> Names(std::span<const RaycastHit2D> hits) {
    std::vector<std::string> out;
    for (const RaycastHit2D& h : hits) out.push_back(h.collider->name());
    return out;
  }
};

TEST_F(Queries, ARayReportsEveryColliderNearestFirst) {
  // Made far to near, so creation order is not the answer.
  for (int i = 25; i >= 1; --i) Box(std::to_string(i), {static_cast<float>(i), 0}, {0.5f, 0.5f});
  std::vector<std::string> nearToFar;
  for (int i = 1; i <= 25; ++i) nearToFar.push_back(std::to_string(i));

  std::vector<RaycastHit2D> hits(40);
  int n = world.Raycast({0, 0}, {2, 0}, 30, hits);
  ASSERT_EQ(n, 25);
  EXPECT_THAT(Names({hits.data(), 25}), ElementsAreArray(nearToFar));
  EXPECT_NEAR(hits[0].distance, 0.75f, 1e-5f);
  EXPECT_NEAR(hits[0].point.x, 0.75f, 1e-5f);
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
  EXPECT_NEAR(hits[0].fraction, 0.75f / 30.0f, 1e-6f);

  // A short buffer keeps the nearest.
  std::vector<RaycastHit2D> few(20);
  ASSERT_EQ(world.Raycast({0, 0}, {1, 0}, 30, few), 20);
  EXPECT_THAT(Names(few), ElementsAreArray(nearToFar.begin(), nearToFar.begin() + 20));
  // The ray's length counts.
  EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 3, hits), 3);
}

TEST_F(Queries, FiltersByLayerTriggerAndStartingInside) {
  Box("A", {0, 0});  // the ray starts inside it
  Box("T", {2, 0}, {1, 1}, true);
  Box("L8", {4, 0}).SetLayer(8);
  Box("D", {6, 0});
  struct Case {
    const char* name;
    QueryFilter2D filter;
    std::vector<std::string> expect;
  };
  const Case cases[] = {
      {"defaults", {}, {"A", "T", "L8", "D"}},
      {"without layer 8", {~LayerMask::Bit(8), true, true}, {"A", "T", "D"}},
      {"only layer 8", {LayerMask::Bit(8), true, true}, {"L8"}},
      {"no triggers", {kDefaultRaycastLayers, false, true}, {"A", "L8", "D"}},
      {"not from inside", {kDefaultRaycastLayers, true, false}, {"T", "L8", "D"}},
  };
  RaycastHit2D hits[8];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int n = world.Raycast({0, 0}, {1, 0}, 10, hits, c.filter);
    EXPECT_EQ(Names({hits, static_cast<size_t>(n)}), c.expect);
  }
  world.Raycast({0, 0}, {1, 0}, 10, hits);
  EXPECT_EQ(hits[0].distance, 0.0f) << "starting inside reports distance 0 against the ray";
  EXPECT_EQ(hits[0].normal, (Vector2{-1, 0}));
}

TEST_F(Queries, OutlinesAreHitOnceAndFromEitherSide) {
  GameObject& ground = scene.CreateGameObject("Ground");
  ground.AddComponent<OutlineCollider2D>().SetLoops({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}});
  RaycastHit2D hits[4];
  ASSERT_EQ(world.Raycast({-1, 2}, {1, 0}, 10, hits), 1) << "one hit per collider, at the near edge";
  EXPECT_NEAR(hits[0].point.x, 0.0f, 1e-5f);
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
  ASSERT_EQ(world.Raycast({2, 2}, {1, 0}, 10, hits), 1) << "from inside the outline";
  EXPECT_NEAR(hits[0].point.x, 4.0f, 1e-5f);
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
}

TEST_F(Queries, BoxCastsSweepTheBox) {
  Box("Floor", {0, -0.5f}, {10, 1});
  Box("Post", {3, 1}, {1, 2});
  RaycastHit2D hits[4];
  ASSERT_EQ(world.BoxCast({0, 5}, {1, 1}, 0, {0, -1}, 10, hits), 1);
  EXPECT_NEAR(hits[0].distance, 4.5f, 0.03f);
  EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hits[0].centroid.y, 0.5f, 0.03f);
  EXPECT_NEAR(hits[0].point.y, 0.0f, 0.03f);

  // Sideways along the floor: the floor overlaps at the start, the post comes later.
  int n = world.BoxCast({0, 0.4f}, {1, 1}, 0, {1, 0}, 10, hits);
  EXPECT_THAT(Names({hits, static_cast<size_t>(n)}), ElementsAre("Floor", "Post"));
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_NEAR(hits[1].distance, 2.0f, 0.03f);
  EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-4f);
  // A turned box reaches further sideways.
  n = world.BoxCast({0, 1}, {1, 1}, 45, {1, 0}, 10, hits);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(hits[0].distance, 2.5f - 0.7071f, 0.03f);
}

TEST_F(Queries, PolygonsKeepTheirShape) {
  std::vector<Vector2> decagon;
  for (int i = 0; i < 10; ++i) decagon.push_back(Rotate({1, 0}, 36.0f * static_cast<float>(i)));
  struct Case {
    const char* name;
    std::vector<Vector2> points;
    Vector2 from;
    Vector2 expectHit;
  };
  const Case cases[] = {
      // An L: a ray down into the notch meets the inner floor, not a hull.
      {"concave", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, {2, 5}, {2, 1}},
      {"clockwise concave", {{0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}, {0, 0}}, {2, 5}, {2, 1}},
      {"ten corners", decagon, {0, 5}, {0, Rotate({1, 0}, 72.0f).y}},
  };
  RaycastHit2D hits[2];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = scene.CreateGameObject(c.name);
    o.AddComponent<PolygonCollider2D>(c.points);
    ASSERT_EQ(world.Raycast(c.from, {0, -1}, 10, hits), 1);
    EXPECT_NEAR(hits[0].point.y, c.expectHit.y, 1e-4f);
    o.SetActive(false);
  }
  // Too thin to be a shape: nothing, no stand-in box either, and a warning.
  GameObject& thin = scene.CreateGameObject("thin");
  thin.AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {1, 0}, {2, 0.0001f}});
  log::ScopedCapture capture;
  EXPECT_EQ(world.Raycast({0.5f, 5}, {0, -1}, 10, hits), 0);
  EXPECT_TRUE(capture.Contains("Collider on thin: polygon"));
}

}  // namespace
}  // namespace leapgrid
