/*
 * Checks pose arithmetic, reparenting and lookup by name or tag on a live scene. The fixture makes
 * a new engine for each test, and each test builds its own small hierarchy in that engine's scene,
 * so no objects carry over. No frame is run: the results are asserted straight after each change.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace leapgrid {
namespace {

// Allows 1e-5 on each axis, since rotations leave float rounding behind.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class TransformTest : public ::testing::Test {
 protected:
  // Members are initialized in this order: the engine is built from the clock, and the scene
  // reference is taken from the engine.
  ManualClock clock;
  Engine engine{clock};
  Scene& scene = engine.scene();
};

TEST_F(TransformTest, WorldValuesComposeRotationScaleAndMirror) {
  Transform& parent = scene.CreateGameObject("P").transform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(90);
  parent.SetLocalScale({2, 2, 1});
  Transform& child = scene.CreateGameObject("C", &parent).transform();
  child.SetLocalPosition({1, 0, 0});
  child.SetLocalRotation(-90);
  // (1, 0) scaled by 2 is (2, 0), turned by 90 is (0, 2), and moved by (10, 0) is (10, 2).
  ExpectNear(child.position(), {10, 2, 0});
  EXPECT_FLOAT_EQ(child.localRotation(), 270.0f) << "kept in [0, 360)";
  EXPECT_FLOAT_EQ(child.rotation(), 0.0f);
  ExpectNear(child.lossyScale(), {2, 2, 1});

  // Setting world values goes through the parent's inverse.
  child.SetPosition({10, 4, 0});
  // The target lies (0, 4) from the parent's origin; turned by -90 that is (4, 0), and halved it
  // is (2, 0).
  ExpectNear(child.localPosition(), {2, 0, 0});
  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({0.5f, -3, 1})), {0.5f, -3, 1});

  // A mirrored parent flips where children sit but not their reported rotation.
  parent.SetLocalRotation(0);
  parent.SetLocalScale({-1, 1, 1});
  // Local x of 2 is mirrored to -2, and 10 - 2 = 8.
  ExpectNear(child.position(), {8, 0, 0});
  EXPECT_FLOAT_EQ(child.rotation(), 270.0f);
  // Up turned counter-clockwise by 270 points along +x.
  ExpectNear(Vector3(child.up()), {1, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementUnlessAskedNot) {
  Transform& a = scene.CreateGameObject("A").transform();
  a.SetLocalPosition({5, 5, 0});
  a.SetLocalRotation(45);
  Transform& b = scene.CreateGameObject("B").transform();
  b.SetLocalPosition({6, 5, 0});
  b.SetParent(&a);
  ExpectNear(b.position(), {6, 5, 0});
  // B's local angle became 315, so 45 + 315 wraps to 0.
  EXPECT_NEAR(b.rotation(), 0.0f, 1e-4f);
  EXPECT_EQ(scene.rootObjects().size(), 1u);

  b.SetParent(nullptr, false);
  ExpectNear(b.position(), b.localPosition());
  EXPECT_EQ(scene.rootObjects().size(), 2u);
  // B was a root before, but returns to the end of the list, after A.
  EXPECT_EQ(b.GetSiblingIndex(), 1);
  b.SetAsFirstSibling();
  EXPECT_EQ(scene.rootObjects().front(), &b.gameObject());
}

TEST_F(TransformTest, LookupByNamePathAndTag) {
  GameObject& canvas = scene.CreateGameObject("Canvas");
  GameObject& tip = scene.CreateGameObject("TipPanel", &canvas.transform());
  GameObject& yes = scene.CreateGameObject("Yes", &tip.transform());
  GameObject& ground1 = scene.CreateGameObject("G1");
  ground1.SetTag("Ground");
  GameObject& ground2 = scene.CreateGameObject("G2");
  ground2.SetTag("Ground");

  EXPECT_EQ(canvas.transform().Find("TipPanel/Yes"), &yes.transform());
  EXPECT_EQ(canvas.transform().Find("TipPanel/No"), nullptr);
  EXPECT_EQ(scene.Find("Yes"), &yes);
  EXPECT_EQ(scene.Find("Canvas/TipPanel/Yes"), &yes);
  EXPECT_EQ(scene.Find("/TipPanel/Yes"), nullptr) << "a leading slash requires a root";
  EXPECT_EQ(scene.Find("TipPanel/Yes"), &yes);
  EXPECT_EQ(scene.FindWithTag("Ground"), &ground1);
  EXPECT_EQ(scene.FindGameObjectsWithTag("Ground"), (std::vector<GameObject*>{&ground1, &ground2}));

  // Scene lookups see active objects only; Transform::Find sees everything.
  tip.SetActive(false);
  ground1.SetActive(false);
  // "Yes" was not switched off itself; its inactive parent is enough to hide it.
  EXPECT_EQ(scene.Find("Yes"), nullptr);
  EXPECT_EQ(scene.Find("Canvas/TipPanel/Yes"), nullptr);
  EXPECT_EQ(canvas.transform().Find("TipPanel/Yes"), &yes.transform());
  EXPECT_EQ(scene.FindWithTag("Ground"), &ground2);
}

}  // namespace
}  // namespace leapgrid
