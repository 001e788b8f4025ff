/*
 * Checks the shared-buffer rule of the physics queries against a real scene with rows of box
 * colliders. The buffers and counters are static members of GameTools and outlive a test, so the
 * fixture resets them before and after each one. The first test drives growth through rows of
 * different lengths and counts the log lines. The second covers layer filtering, box casts, the
 * repair of a cleared buffer and the 3D members that hit nothing.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/shared/game_tools.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_world.h"

namespace leapgrid {
namespace {

class GameToolsPhysics : public ::testing::Test {
 protected:
  GameToolsPhysics() { GameTools::ResetPhysicsBuffers(); }
  ~GameToolsPhysics() override { GameTools::ResetPhysicsBuffers(); }

  // `count` unit boxes in a row along x from x = 1.
  void Row(int count, int layer = 0) {
    // Boxes are made from the farthest to the nearest, so a nearest-first result can't be creation
    // order by chance. Each is named after its x position, which lets a test read the order from
    // the names.
    for (int i = count; i >= 1; --i) {
      GameObject& o = engine.scene().CreateGameObject(std::to_string(i));
      o.SetLayer(layer);
      o.transform().SetPosition({static_cast<float>(i), 0});
      o.AddComponent<BoxCollider2D>(Vector2{0.5f, 0.5f});
    }
  }

  // The clock is declared before the engine because members are built in declaration order and the
  // engine takes the clock.
  ManualClock clock;
  Engine engine{clock};
};

TEST_F(GameToolsPhysics, TheSharedRayBufferGrowsUntilTheHitsFit) {
  struct Case {
    int colliders;
    int reported;
    int capacity;
    int grows;
  };
  const Case cases[] = {
      {5, 5, 20, 0},
      {20, 20, 40, 1},  // a full buffer might have cut hits off: grow and ask again
      {25, 25, 40, 1},
      {150, 100, 100, 4},  // growing stops once 100 hits come back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colliders);
    Row(c.colliders);
    // Growth persists between queries, so without this reset a case would start at the size the
    // previous one reached.
    GameTools::ResetPhysicsBuffers();
    log::ScopedCapture capture;
    std::span<const RaycastHit2D> results;
    // The distance of 200 reaches past the longest row, whose last box stands at x = 150.
    int32_t n = GameTools::Raycast2DNonAlloc({0, 0}, {1, 0}, results, 200);
    EXPECT_EQ(n, c.reported);
    EXPECT_EQ(GameTools::raycast2dCount, c.capacity);
    EXPECT_EQ(GameTools::hit2ds.size(), static_cast<size_t>(c.capacity));
    EXPECT_EQ(results.data(), GameTools::hit2ds.data());
    int grows = 0;
    for (const auto& line : capture.lines()) grows += line.text == "hit2ds 扩容" ? 1 : 0;
    EXPECT_EQ(grows, c.grows);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(results[static_cast<size_t>(i)].collider->name(), std::to_string(i + 1)) << "nearest first";
    }
    // The scene lives through all cases. Switching the boxes off keeps this row from being hit in
    // the next case.
    for (BoxCollider2D* b : engine.scene().FindObjectsOfType<BoxCollider2D>()) b->gameObject().SetActive(false);
  }
}

TEST_F(GameToolsPhysics, FormsAndBufferRepair) {
  Row(3);
  Row(1, 8);  // one more box at x = 1 on layer 8
  std::span<const RaycastHit2D> results;
  EXPECT_EQ(GameTools::Raycast2DNonAlloc({0, 0}, {1, 0}, results, 10), 4) << "all layers";
  EXPECT_EQ(GameTools::Raycast2DNonAlloc({0, 0}, {1, 0}, results, 10, LayerMask::Bit(8)), 1);
  // At x = 0 the box drops beside the row, which starts at x = 1. The next cast, at x = 2, lands
  // on box "2" alone.
  EXPECT_EQ(GameTools::BoxCast2DNonAlloc({0, 2}, {0.5f, 0.5f}, 0, {0, -1}, 5, results), 0);
  EXPECT_EQ(GameTools::BoxCast2DNonAlloc({2, 2}, {0.5f, 0.5f}, 0, {0, -1}, 5, results), 1);
  EXPECT_EQ(results[0].collider->name(), "2");

  // A buffer that lost its entries is made anew at the counter's size.
  GameTools::hit2ds.clear();
  log::ScopedCapture capture;
  EXPECT_EQ(GameTools::Raycast2DNonAlloc({0, 0}, {1, 0}, results, 10), 4);
  EXPECT_TRUE(capture.Contains("RaycastNonAlloc hits error"));
  EXPECT_EQ(GameTools::hit2ds.size(), 20u);

  // No 3D physics: nothing is hit, the buffers keep to the rule.
  GameTools::sphereHits.clear();
  std::span<const RaycastHit> hits3d;
  std::span<Collider3D* const> colliders3d;
  EXPECT_EQ(GameTools::RaycastNonAlloc({}, {1, 0, 0}, hits3d, 10, LayerMask::kEverything,
                                       QueryTriggerInteraction::UseGlobal), 0);
  // The count is 0 but the span still has all 20 entries, so its size says nothing about hits.
  EXPECT_EQ(hits3d.size(), 20u);
  EXPECT_EQ(GameTools::SphereCastNonAlloc({}, 1, {1, 0, 0}, hits3d, 10, LayerMask::kEverything,
                                          QueryTriggerInteraction::Collide), 0);
  EXPECT_EQ(GameTools::sphereHits.size(), 20u);
  EXPECT_EQ(GameTools::OverlapSphereNonAlloc({}, 1, colliders3d, LayerMask::kEverything,
                                             QueryTriggerInteraction::Ignore), 0);
  EXPECT_EQ(colliders3d.size(), 20u);
}

}  // namespace
}  // namespace leapgrid
