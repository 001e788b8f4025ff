/*
 * Runs the load on an engine with a manual clock, one update per frame. The steps and the
 * activation only record their calls, which shows the order, the repeats and the single build.
 */
#include "app/main_scene_load.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/engine.h"

namespace leapgrid {
namespace {

TEST(MainSceneLoadTest, AStepWaitingOnOtherWorkHoldsTheLoadUntilItIsDoneThenActivationBuildsTheScene) {
  ManualClock clock;
  Engine engine{clock};
  int waits = 2;
  std::vector<int> ran;
  std::vector<MainSceneLoad::Step> steps;
  steps.push_back([&ran] {
    ran.push_back(1);
    return true;
  });
  steps.push_back([&] {
    ran.push_back(2);
    // False on the first two calls and true on the third, when the counter has reached 0.
    return waits-- == 0;
  });
  steps.push_back([&ran] {
    ran.push_back(3);
    return true;
  });
  int built = 0;
  MainSceneLoad load(engine, std::move(steps), [&built] { ++built; });
  load.allowSceneActivation = false;
  RunFrames(engine, clock, 2);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 2}));
  // One step of three is done, so progress is 0.3.
  EXPECT_LT(load.progress(), 0.9f);
  RunFrames(engine, clock, 1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 2, 2, 3}));
  EXPECT_FLOAT_EQ(load.progress(), 0.9f);
  EXPECT_EQ(built, 0) << "activation is held back";
  load.allowSceneActivation = true;
  // The first frame activates; the second shows that the scene is not built again.
  RunFrames(engine, clock, 2);
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(load.isDone());
  EXPECT_FALSE(load.error().has_value());
}

TEST(MainSceneLoadTest, AFailingStepStopsTheLoadWithItsReason) {
  ManualClock clock;
  Engine engine{clock};
  std::vector<MainSceneLoad::Step> steps;
  steps.push_back([]() -> bool { throw std::runtime_error("art/broken.png cannot be read"); });
  int built = 0;
  MainSceneLoad load(engine, std::move(steps), [&built] { ++built; });
  // The first frame fails; the others show that the error stays and nothing is built.
  RunFrames(engine, clock, 3);
  EXPECT_EQ(load.error(), "art/broken.png cannot be read");
  EXPECT_EQ(built, 0);
  EXPECT_FALSE(load.isDone());
}

}  // namespace
}  // namespace leapgrid
