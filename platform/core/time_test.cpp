#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace leapgrid {
namespace {

class StepCounter : public Component {
 public:
  int fixedSteps = 0;
  int updates = 0;
  float fixedDelta = 0;
  double lastFixedTime = 0;

 protected:
  void FixedUpdate() override {
    ++fixedSteps;
    fixedDelta = time().deltaTime();
    lastFixedTime = time().timeAsDouble();
  }
  void Update() override { ++updates; }
};

struct ScaleCase {
  float scale;
  int frames;
  int expectedSteps;
  double expectedScaledTime;
};

class FixedStepsTest : public ::testing::TestWithParam<ScaleCase> {};

// Frames of 1/60 s; the step stays 0.02 s whatever the scale.
TEST_P(FixedStepsTest, StepCountFollowsScaledTime) {
  const ScaleCase& c = GetParam();
  ManualClock clock;
  Engine engine(clock);
  StepCounter& counter = engine.scene().CreateGameObject("Counter").AddComponent<StepCounter>();
  engine.time().SetTimeScale(c.scale);
  RunFrames(engine, clock, c.frames);
  EXPECT_EQ(counter.fixedSteps, c.expectedSteps);
  EXPECT_EQ(engine.time().fixedStepCount(), c.expectedSteps);
  EXPECT_EQ(counter.updates, c.frames);
  EXPECT_NEAR(engine.time().timeAsDouble(), c.expectedScaledTime, 1e-6);  // the scale is a float
  EXPECT_NEAR(engine.time().unscaledTimeAsDouble(), c.frames / 60.0, 1e-9);
  EXPECT_NEAR(engine.time().realtimeSinceStartupAsDouble(), c.frames / 60.0, 1e-9);
  if (c.expectedSteps > 0) {
    EXPECT_FLOAT_EQ(counter.fixedDelta, 0.02f) << "deltaTime inside a fixed step is the step";
    EXPECT_NEAR(counter.lastFixedTime, c.expectedSteps * kFixedStep, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(TimeScales, FixedStepsTest,
                         ::testing::Values(ScaleCase{1.0f, 60, 50, 1.0}, ScaleCase{0.8f, 60, 40, 0.8},
                                           ScaleCase{0.0f, 60, 0, 0.0}, ScaleCase{2.0f, 60, 100, 2.0},
                                           // 0.8 s of real time at 0.8: 0.64 s -> 32 steps, 0.0 left over
                                           ScaleCase{0.8f, 48, 32, 0.64},
                                           // 3 frames at scale 1: 0.05 s -> 2 steps, 0.01 carried
                                           ScaleCase{1.0f, 3, 2, 0.05}));

TEST(TimeTest, FrameValuesAndStallCap) {
  ManualClock clock(100.0);  // the clock's origin does not matter
  Engine engine(clock);
  Time& time = engine.time();
  EXPECT_EQ(time.frameCount(), 0);
  RunFrames(engine, clock, 1);
  EXPECT_EQ(time.frameCount(), 1);
  EXPECT_FLOAT_EQ(time.deltaTime(), 1.0f / 60.0f);
  EXPECT_FALSE(time.inFixedTimeStep());

  time.SetTimeScale(0.5f);
  RunFrames(engine, clock, 1);
  EXPECT_FLOAT_EQ(time.deltaTime(), 1.0f / 120.0f);
  EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), 1.0f / 60.0f);

  // A 5 s stall (a blocking call) counts as maximumDeltaTime for game time and
  // steps, but real time since start sees all of it.
  time.SetTimeScale(1.0f);
  int64_t before = time.fixedStepCount();
  RunFrames(engine, clock, 1, 5.0);
  EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), 1.0f / 3.0f);
  EXPECT_LE(time.fixedStepCount() - before, 17);
  EXPECT_NEAR(time.realtimeSinceStartupAsDouble(), 2.0 / 60.0 + 5.0, 1e-9);
}

}  // namespace
}  // namespace leapgrid
