/*
 * Runs small scenes through the physics world and checks where bodies end up, which body a
 * collider belongs to and what rays meet. Steps advances the world by 0.02 s at a time, and
 * raycasts show where the simulation holds a shape, whatever its transform says. Some checks step
 * first and others do not, because certain changes must show at once. The last test plays the same
 * pile twice and compares the final poses.
 */
#include <cstring>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "platform/physics/physics_test_support.h"
#include "platform/physics/polygon_collider_2d.h"

namespace leapgrid {
namespace {

class Bodies : public testing::PhysicsScene {};

TEST_F(Bodies, MoveByTypeSimulationAndGravity) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody2D&)> setup;
    std::function<void(Vector2 moved)> check;
  };
  const Case cases[] = {
      {"dynamic falls", [](Rigidbody2D&) {}, [](Vector2 d) { EXPECT_LT(d.y, -1.0f); }},
      {"gravity scale 0 floats", [](Rigidbody2D& b) { b.SetGravityScale(0); }, [](Vector2 d) { EXPECT_EQ(d.y, 0.0f); }},
      {"negative gravity scale rises", [](Rigidbody2D& b) { b.SetGravityScale(-1); },
       [](Vector2 d) { EXPECT_GT(d.y, 1.0f); }},
      {"kinematic keeps its velocity, no gravity",
       [](Rigidbody2D& b) {
         b.SetBodyType(RigidbodyType2D::Kinematic);
         b.SetVelocity({2, 0});
       },
       [](Vector2 d) {
         // 50 steps of 0.02 s at 2 units per second come to 2 units.
         EXPECT_NEAR(d.x, 2.0f, 1e-4f);
         EXPECT_EQ(d.y, 0.0f);
       }},
      {"static stays", [](Rigidbody2D& b) { b.SetBodyType(RigidbodyType2D::Static); },
       [](Vector2 d) { EXPECT_EQ(d, Vector2{}); }},
      {"not simulated stays", [](Rigidbody2D& b) { b.SetSimulated(false); },
       [](Vector2 d) { EXPECT_EQ(d, Vector2{}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = Body(c.name, {0, 0});
    c.setup(*o.GetComponent<Rigidbody2D>());
    Steps(50);  // one second
    c.check(o.transform().position().xy());
    // Takes the body out of the simulation, since the next case starts at the same origin and
    // would otherwise collide with it.
    o.SetActive(false);
  }
}

TEST_F(Bodies, WorldGravityCanBeTurnedOver) {
  Box("Floor", {0, -1}, {4, 1});
  Box("Ceiling", {0, 3}, {4, 1});
  GameObject& o = Body("B", {0, 0.02f});
  Steps(30);
  EXPECT_NEAR(o.transform().position().y, 0.0f, 0.05f);
  world.SetGravity({0, 9.81f});
  Steps(50);
  EXPECT_NEAR(o.transform().position().y, 2.0f, 0.05f) << "rests against the ceiling";
}

TEST_F(Bodies, KinematicMoveLandsOnTheTargetAndKeepsItsVelocity) {
  GameObject& o = Body("Ghost", {0, 0}, RigidbodyType2D::Kinematic);
  auto& body = *o.GetComponent<Rigidbody2D>();
  body.MovePosition({0.3f, -0.1f});
  Steps(1);
  EXPECT_EQ(o.transform().position().xy(), (Vector2{0.3f, -0.1f}));
  // The move must not leave a velocity behind, or the body would drift on in the next step.
  EXPECT_EQ(body.velocity(), Vector2{});
  Steps(1);
  EXPECT_EQ(o.transform().position().xy(), (Vector2{0.3f, -0.1f})) << "a move lasts one step";
}

TEST_F(Bodies, TransformsAndBodiesFollowEachOther) {
  GameObject& o = Body("B", {0, 0});
  auto& body = *o.GetComponent<Rigidbody2D>();
  body.SetGravityScale(0);
  body.SetVelocity({1, 0});
  Steps(1);
  EXPECT_NEAR(o.transform().position().x, 0.02f, 1e-6f) << "object follows the body";

  o.transform().SetPosition({5, 5});  // code moves the object: the body jumps there
  Steps(1);
  EXPECT_NEAR(o.transform().position().x, 5.02f, 1e-5f);
  EXPECT_EQ(o.transform().position().y, 5.0f);

  // A collider on a child rides on the parent's body.
  GameObject& child = scene.CreateGameObject("Child", &o.transform());
  child.transform().SetLocalPosition({0, 2});
  child.AddComponent<BoxCollider2D>();
  Steps(1);
  RaycastHit2D hits[2];
  // The child sits 2 above its parent, at y 7, while the parent's own box ends near 5.5. A ray
  // along y 7 can therefore meet only the child.
  ASSERT_EQ(world.Raycast({0, 7}, {1, 0}, 10, hits), 1);
  EXPECT_EQ(hits[0].collider->name(), "Child");
  EXPECT_EQ(hits[0].rigidbody, &body);

  // A static collider moved by code moves in the world too.
  GameObject& wall = Box("Wall", {0, -3});
  wall.transform().SetPosition({0, -6});
  // No step comes between the move and this ray, so the query itself has to bring the world up to
  // date.
  ASSERT_EQ(world.Raycast({-3, -6}, {1, 0}, 10, hits), 1);
  EXPECT_NEAR(hits[0].point.x, -0.5f, 1e-5f);
}

TEST_F(Bodies, ACollidersBodyAndPlaceFollowEveryChangeAboveIt) {
  GameObject& holder = Body("Holder", {0, 0}, RigidbodyType2D::Kinematic);
  GameObject& other = Body("Other", {0, 10}, RigidbodyType2D::Kinematic);
  Rigidbody2D& holderBody = *holder.GetComponent<Rigidbody2D>();
  GameObject& shape = scene.CreateGameObject("Shape", &holder.transform());
  shape.transform().SetLocalPosition({3, 0});
  auto& collider = shape.AddComponent<BoxCollider2D>();
  RaycastHit2D hits[4];
  // The body the collider's fixture is on where a ray from `from` finds it.
  auto bodyAt = [&](Vector2 from) -> std::optional<const Rigidbody2D*> {
    // The collider spans x 2.5 to 3.5, and a ray of length 2 from x 1.5 ends at 3.5. It reaches
    // the collider without touching the parent's own box around x 0.
    const int n = world.Raycast(from, {1, 0}, 2, hits);
    for (int i = 0; i < n; ++i) {
      if (hits[i].collider == &collider) return hits[i].rigidbody;
    }
    return std::nullopt;
  };
  const std::optional<const Rigidbody2D*> absent;
  // Holds a null pointer and so differs from the empty `absent`: here the ray found the collider
  // but no body component carries it, there the ray did not find it at all.
  const std::optional<const Rigidbody2D*> noBody = nullptr;

  Steps(1);
  EXPECT_EQ(collider.attachedRigidbody(), &holderBody);
  EXPECT_EQ(bodyAt({1.5f, 0}), &holderBody);
  EXPECT_EQ(bodyAt({1.5f, 5}), absent);

  holderBody.SetEnabled(false);
  EXPECT_EQ(collider.attachedRigidbody(), nullptr) << "a disabled body carries nothing";
  holderBody.SetEnabled(true);
  EXPECT_EQ(collider.attachedRigidbody(), &holderBody);

  auto& own = shape.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
  EXPECT_EQ(collider.attachedRigidbody(), &own) << "the nearest body wins";
  // Destruction waits for the end of the frame, so a step must pass before the holder's body takes
  // over again.
  scene.Destroy(&own);
  Steps(1);
  EXPECT_EQ(collider.attachedRigidbody(), &holderBody) << "a destroyed body is gone";

  // With false the local position (3, 0) is kept, so under the parent at (0, 10) the shape lands
  // at (3, 10).
  shape.transform().SetParent(&other.transform(), false);
  EXPECT_EQ(collider.attachedRigidbody(), other.GetComponent<Rigidbody2D>());
  Steps(1);
  EXPECT_EQ(bodyAt({1.5f, 10}), other.GetComponent<Rigidbody2D>()) << "moved with its new parent";
  EXPECT_EQ(bodyAt({1.5f, 0}), absent);

  // A static collider under a plain object follows when that object moves.
  other.GetComponent<Rigidbody2D>()->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(bodyAt({1.5f, 10}), noBody);
  other.transform().SetPosition({0, 20});
  EXPECT_EQ(bodyAt({1.5f, 20}), noBody) << "a query sees the move at once";
  EXPECT_EQ(bodyAt({1.5f, 10}), absent);
  other.SetActive(false);
  EXPECT_EQ(bodyAt({1.5f, 20}), absent) << "an inactive object has no collider";
}

// The untransformed box spans x 1.5 to 2.5, so its near face is 1.5 from the origin. Mirroring
// moves that face to -1.5, a quarter turn puts it at y 1.5, and doubling scales offset and size
// together to 3.
TEST_F(Bodies, ShapesTakeTheObjectsTurnMirrorAndScale) {
  struct Case {
    const char* name;
    float rotation;
    Vector3 scale;
    Vector2 expectHit;  // where a ray from the origin meets the box
  };
  // A 1 x 1 box offset by (2, 0) in the object's space, the object at the origin.
  const Case cases[] = {
      {"plain", 0, {1, 1, 1}, {1.5f, 0}},
      {"mirrored", 0, {-1, 1, 1}, {-1.5f, 0}},
      {"quarter turn", 90, {1, 1, 1}, {0, 1.5f}},
      {"doubled", 0, {2, 2, 1}, {3.0f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = scene.CreateGameObject(c.name);
    o.transform().SetRotation(c.rotation);
    o.transform().SetLocalScale(c.scale);
    o.AddComponent<BoxCollider2D>().SetOffset({2, 0});
    RaycastHit2D hit[1];
    // From the origin towards the expected face.
    Vector2 dir = c.expectHit.normalized();
    ASSERT_EQ(world.Raycast({0, 0}, dir, 20, hit), 1);
    EXPECT_NEAR(hit[0].point.x, c.expectHit.x, 1e-5f);
    EXPECT_NEAR(hit[0].point.y, c.expectHit.y, 1e-5f);
    // The result span holds a single hit, so a box left over from an earlier case could hide this
    // one: the plain box at 1.5 lies in front of the doubled one at 3.
    o.SetActive(false);
  }
}

// Boxes and a ball dropped onto a floor and a slope: enough contacts that a
// world's history would show in the result.
void DropPile(Scene& scene, std::vector<GameObject*>& made) {
  // Records objects in creation order, so that the same index means the same object in both runs.
  auto add = [&](GameObject& o) -> GameObject& {
    made.push_back(&o);
    return o;
  };
  GameObject& floor = add(scene.CreateGameObject("Floor"));
  floor.transform().SetPosition({0, -1});
  floor.AddComponent<BoxCollider2D>(Vector2{12, 1});
  GameObject& slope = add(scene.CreateGameObject("Slope"));
  // The slope's base lies level with the floor's top at -0.5, and its long side falls from (-6, 3)
  // to (-1, -0.5), steering boxes to the right.
  slope.AddComponent<PolygonCollider2D>(std::vector<Vector2>{{-6, -0.5f}, {-1, -0.5f}, {-6, 3}});
  for (int i = 0; i < 8; ++i) {
    GameObject& o = add(scene.CreateGameObject("Box" + std::to_string(i)));
    // Heights repeat 2.0, 2.7, 3.4 while x grows by 0.9. Box 4, for example, starts at (-0.4, 2.7)
    // turned by 52 degrees, so the boxes land at different times and on their corners.
    o.transform().SetPosition({-4.0f + 0.9f * static_cast<float>(i), 2.0f + 0.7f * static_cast<float>(i % 3)});
    o.transform().SetRotation(static_cast<float>(i) * 13.0f);
    o.AddComponent<Rigidbody2D>();
    o.AddComponent<BoxCollider2D>(Vector2{0.8f, 0.6f});
  }
  GameObject& ball = add(scene.CreateGameObject("Ball"));
  ball.transform().SetPosition({0.2f, 5});
  ball.AddComponent<Rigidbody2D>().SetVelocity({-1, 0});
  ball.AddComponent<CircleCollider2D>(0.4f).SetBounciness(0.5f);
}

// Flattens each object to three floats, x, y and rotation, so two runs can be compared as plain
// memory.
std::vector<float> Positions(const std::vector<GameObject*>& made) {
  std::vector<float> out;
  for (GameObject* o : made) {
    out.push_back(o->transform().position().x);
    out.push_back(o->transform().position().y);
    out.push_back(o->transform().rotation());
  }
  return out;
}

TEST_F(Bodies, AFreshWorldRepeatsARunBitForBit) {
  std::vector<GameObject*> first;
  DropPile(scene, first);
  Steps(120);
  std::vector<float> a = Positions(first);

  // A level rebuild: the old objects go, the world starts afresh, the same
  // objects come again.
  for (GameObject* o : first) {
    // Destroy alone acts only at the end of the frame. Deactivating first takes the old pile out
    // at once, before the new one is built in the same place.
    o->SetActive(false);
    scene.Destroy(o);
  }
  world.Recreate();
  std::vector<GameObject*> second;
  DropPile(scene, second);
  Steps(120);
  std::vector<float> b = Positions(second);

  // Must hold before the memcmp, which reads a.size() floats from both arrays.
  ASSERT_EQ(a.size(), b.size());
  // Compares bits rather than values, so even 0.0 against -0.0 counts as a difference.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  // Eleven objects were made: floor, slope, eight boxes and the ball. The floor and slope have no
  // Rigidbody2D yet count as one body each, and none of the first pile's may remain.
  EXPECT_EQ(world.bodyCount(), static_cast<int>(second.size()));
}

}  // namespace
}  // namespace leapgrid
