/*
 * Checks what ray and box casts report: the order of hits, filters, distances and normals, the
 * shapes made from polygon and outline points, and when a cast makes the world flush. The tests
 * build objects through the PhysicsScene helpers and then query its world. Adding a component
 * builds nothing in Box2D yet; the next cast or step does, so the flush tests settle the world
 * first and only then read flushCount().
 */
#include <functional>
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
  // Reads the collider of every entry it gets, so callers pass just the hits that were filled, not
  // the whole buffer.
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
  // The direction has length 2, yet distance stays in world units: box 1 is 0.5 wide and centred
  // at 1, so its near face is at 0.75, and the fraction is 0.75 / 30 = 0.025.
  int n = world.Raycast({0, 0}, {2, 0}, 30, hits);
  ASSERT_EQ(n, 25);
  EXPECT_THAT(Names({hits.data(), 25}), ElementsAreArray(nearToFar));
  EXPECT_NEAR(hits[0].distance, 0.75f, 1e-5f);
  EXPECT_NEAR(hits[0].point.x, 0.75f, 1e-5f);
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
  EXPECT_NEAR(hits[0].fraction, 0.75f / 30.0f, 1e-6f);

  // A short buffer keeps the nearest.
  std::vector<RaycastHit2D> few(20);
  // Boxes 21 to 25 must be the ones left out. They were created first, so a query that stopped at
  // a full buffer could keep them and lose nearer ones.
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
  // The last case filtered out A, so cast again without a filter to get it back in front.
  world.Raycast({0, 0}, {1, 0}, 10, hits);
  EXPECT_EQ(hits[0].distance, 0.0f) << "starting inside reports distance 0 against the ray";
  EXPECT_EQ(hits[0].normal, (Vector2{-1, 0}));
}

// The ray from x = -1 crosses the square at 0 and 4 but counts once. From the middle it meets the
// right edge from behind, and the normal is turned to face the ray: -1, not the outward +1.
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
  // At y = 0.4 the box reaches down to -0.1, into the floor. The post begins at 2.5, half a box
  // further than the centre may go: 2.0.
  EXPECT_THAT(Names({hits, static_cast<size_t>(n)}), ElementsAre("Floor", "Post"));
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_NEAR(hits[1].distance, 2.0f, 0.03f);
  EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-4f);
  // A turned box reaches further sideways.
  n = world.BoxCast({0, 1}, {1, 1}, 45, {1, 0}, 10, hits);
  // Half the diagonal of a unit square is 0.7071. With the centre at y = 1 the lowest corner is at
  // 0.29, which clears the floor, so only the post is hit.
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(hits[0].distance, 2.5f - 0.7071f, 0.03f);
}

TEST_F(Queries, PolygonsKeepTheirShape) {
  std::vector<Vector2> decagon;
  // Ten corners exceed the eight a Box2D polygon takes by default, so the shape must be split. Two
  // corners lie at 72 and 108 degrees, equally high, and the ray at x = 0 meets the flat edge
  // between them, at about 0.951.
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
    // The shapes overlap near the origin, so the finished one must not catch the next case's ray.
    o.SetActive(false);
  }
  // Too thin to be a shape: nothing, no stand-in box either, and a warning.
  GameObject& thin = scene.CreateGameObject("thin");
  thin.AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {1, 0}, {2, 0.0001f}});
  // Not too late for the warning: shapes are built by the flush in the next cast, not when the
  // component is added.
  log::ScopedCapture capture;
  EXPECT_EQ(world.Raycast({0.5f, 5}, {0, -1}, 10, hits), 0);
  EXPECT_TRUE(capture.Contains("Collider on thin: polygon"));
}

TEST_F(Queries, CastsSeeEveryChangeMadeSinceTheLastOne) {
  // Each case has its own row: a box 3 units along a ray at y = row, a first
  // cast, the change, and what the next cast must then see.
  struct Case {
    const char* name;
    std::function<void(GameObject& box)> change;
    float expectDistance;  // -1: no hit
  };
  // The near face starts at 3 - 0.5 = 2.5. Moved by 2 it is at 4.5; made 3 wide, 3 - 1.5 = 1.5;
  // shifted by -1, also 1.5.
  const Case cases[] = {
      {"moved", [](GameObject& b) { b.transform().SetPosition(b.transform().position() + Vector3{2, 0, 0}); }, 4.5f},
      {"parent moved",
       [this](GameObject& b) {
         GameObject& parent = scene.CreateGameObject("parent");
         parent.transform().SetPosition(b.transform().position());
         // Reparenting must leave the box where it stands, or the parent's move by 1 would not
         // give 2.5 + 1 = 3.5.
         b.transform().SetParent(&parent.transform());
         parent.transform().SetPosition(parent.transform().position() + Vector3{1, 0, 0});
       },
       3.5f},
      {"resized", [](GameObject& b) { b.GetComponent<BoxCollider2D>()->SetSize({3, 1}); }, 1.5f},
      {"offset", [](GameObject& b) { b.GetComponent<BoxCollider2D>()->SetOffset({-1, 0}); }, 1.5f},
      {"disabled", [](GameObject& b) { b.GetComponent<BoxCollider2D>()->SetEnabled(false); }, -1},
      {"deactivated", [](GameObject& b) { b.SetActive(false); }, -1},
      {"turned trigger", [](GameObject& b) { b.GetComponent<BoxCollider2D>()->SetIsTrigger(true); }, -1},
      {"body placed",
       [](GameObject& b) {
         auto& body = b.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
         body.SetPosition(b.transform().position().xy() + Vector2{-1, 0});
       },
       1.5f},
  };
  const QueryFilter2D solidOnly{kDefaultRaycastLayers, false, true};
  float row = 0;
  RaycastHit2D hits[4];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Boxes of earlier cases stay in the scene; 10 units between rows keep them off this ray.
    row += 10;
    GameObject& box = Box(c.name, {3, row});
    ASSERT_EQ(world.Raycast({0, row}, {1, 0}, 10, hits, solidOnly), 1);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-5f);
    c.change(box);
    const int n = world.Raycast({0, row}, {1, 0}, 10, hits, solidOnly);
    if (c.expectDistance < 0) {
      EXPECT_EQ(n, 0);
    } else {
      ASSERT_EQ(n, 1);
      EXPECT_NEAR(hits[0].distance, c.expectDistance, 1e-5f);
    }
    EXPECT_EQ(world.BoxCast({0, row}, {0.2f, 0.2f}, 0, {1, 0}, 10, hits, solidOnly), n) << "a box cast agrees";
  }
}

TEST_F(Queries, CastsAndStepsBringTheWorldUpToDateOnlyAfterAChange) {
  Box("wall", {3, 0});
  GameObject& mover = Body("mover", {0, 5}, RigidbodyType2D::Kinematic);
  RaycastHit2D hits[2];
  world.Raycast({0, 0}, {1, 0}, 10, hits);
  const int64_t flushes = world.flushCount();
  for (int i = 0; i < 3; ++i) world.Raycast({0, 0}, {1, 0}, 10, hits);
  world.BoxCast({0, 0}, {0.5f, 0.5f}, 0, {1, 0}, 10, hits);
  EXPECT_EQ(world.flushCount(), flushes) << "nothing changed: no flush";
  // The step writes the mover's pose back to its transform, and that write must not pass for a
  // change by code.
  Steps(1);
  EXPECT_EQ(world.flushCount(), flushes) << "nor before the step";

  // The step moved nothing, but an object moved by code must be picked up.
  mover.transform().SetPosition({1, 5});
  // The ray at y = 0 misses the mover, yet its flush covers the whole scene, so the next cast
  // finds the new place without another.
  world.Raycast({0, 0}, {1, 0}, 10, hits);
  EXPECT_EQ(world.flushCount(), flushes + 1);
  world.Raycast({0, 5}, {1, 0}, 10, hits);
  EXPECT_EQ(world.flushCount(), flushes + 1);
  EXPECT_NEAR(hits[0].distance, 0.5f, 1e-5f);
}

TEST_F(Queries, BodiesMovedByTheStepNeedNoFlushUnlessOneCarriesAnother) {
  GameObject& faller = Body("faller", {0, 10});
  RaycastHit2D hits[2];
  const QueryFilter2D all{};
  world.Raycast({0, 20}, {0, -1}, 30, hits, all);
  const int64_t flushes = world.flushCount();
  Steps(5);
  ASSERT_EQ(world.Raycast({0, 20}, {0, -1}, 30, hits, all), 1);
  EXPECT_EQ(world.flushCount(), flushes) << "the objects only took their bodies' poses";
  EXPECT_NEAR(hits[0].point.y, faller.transform().position().y + 0.5f, 1e-4f) << "the cast sees where it fell";

  // A static body on the falling one's object: the step moves its object
  // with the faller, and the cast must see its body there too.
  GameObject& rider = scene.CreateGameObject("rider");
  rider.transform().SetParent(&faller.transform());
  rider.transform().SetLocalPosition({3, 0, 0});
  rider.AddComponent<Rigidbody2D>(RigidbodyType2D::Static);
  rider.AddComponent<BoxCollider2D>(Vector2{1, 1});
  // Gets the flush for the new rider out of the way, so the rise measured below comes from its
  // being carried.
  Steps(1);
  const int64_t before = world.flushCount();
  Steps(5);
  ASSERT_EQ(world.Raycast({3, 20}, {0, -1}, 30, hits, all), 1);
  EXPECT_GT(world.flushCount(), before);
  EXPECT_NEAR(hits[0].point.y, rider.transform().position().y + 0.5f, 1e-4f);
}

}  // namespace
}  // namespace leapgrid
