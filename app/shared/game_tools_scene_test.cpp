/*
 * Runs the scene helpers in a live engine on a hand-driven clock, so frame counts decide exactly
 * how much game time passes. Objects that a test expects to vanish are followed through handles,
 * because a raw pointer would dangle after the destruction. The tests cover the null cases of
 * activation, clearing children with an exception, and delayed destruction with and without
 * running time.
 */
#include <gtest/gtest.h>

#include "app/shared/game_tools.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace leapgrid {
namespace {

class GameToolsSceneTest : public ::testing::Test {
 protected:
  // Declaration order matters: the engine takes the clock, and the scene reference comes from the
  // engine.
  ManualClock clock;
  Engine engine{clock};
  Scene& scene = engine.scene();
};

TEST_F(GameToolsSceneTest, SetObjActiveChangesOnlyWhatDiffersAndReportsAMissingComponent) {
  GameObject& object = scene.CreateGameObject("Panel");
  GameTools::SetObjActive(&object, false);
  EXPECT_FALSE(object.activeSelf());
  GameTools::SetObjActive(&object, false);
  EXPECT_FALSE(object.activeSelf());
  GameTools::SetObjActive(static_cast<GameObject*>(nullptr), true);  // absent: nothing happens

  log::ScopedCapture capture;
  GameTools::SetObjActive(static_cast<Component*>(nullptr), true);
  EXPECT_TRUE(capture.Contains("Obj is null"));
}

TEST_F(GameToolsSceneTest, ClearChildrenKeepsTheExceptionAndDestroysAtTheEndOfTheFrame) {
  GameObject& root = scene.CreateGameObject("List");
  GameObject& keep = scene.CreateGameObject("Template", &root.transform());
  ObjectHandle a = scene.CreateGameObject("A", &root.transform()).handle();
  ObjectHandle b = scene.CreateGameObject("B", &root.transform()).handle();

  GameTools::ClearChildren(root.transform(), &keep);
  EXPECT_TRUE(a.Get() != nullptr) << "destruction waits for the end of the frame";
  RunFrames(engine, clock, 1);
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_EQ(b.Get(), nullptr);
  ASSERT_EQ(root.transform().childCount(), 1);
  EXPECT_EQ(&root.transform().GetChild(0)->gameObject(), &keep);
}

TEST_F(GameToolsSceneTest, DestroyDelayWaitsForGameTimeThenRunsTheCallback) {
  ObjectHandle target = scene.CreateGameObject("Effect").handle();
  int called = 0;
  GameTools::DestroyDelay(target.Get(), 0.5f, [&] { ++called; });

  RunFrames(engine, clock, 29);  // 0.483 s
  EXPECT_NE(target.Get(), nullptr);
  EXPECT_EQ(called, 0);
  // The delay must be exceeded, not just reached, so two more frames are run: 31 frames give about
  // 0.517 s.
  RunFrames(engine, clock, 2);  // past 0.5 s
  EXPECT_EQ(target.Get(), nullptr);
  EXPECT_EQ(called, 1);

  // Game time stands still while paused, so a paused delay never falls due.
  ObjectHandle paused = scene.CreateGameObject("Paused").handle();
  GameTools::DestroyDelay(paused.Get(), 0.1f, nullptr);
  engine.time().SetTimeScale(0);
  // Sixty frames would be about 1 s, far beyond the 0.1 s delay, if the time scale were not 0.
  RunFrames(engine, clock, 60);
  EXPECT_NE(paused.Get(), nullptr);
}

}  // namespace
}  // namespace leapgrid
