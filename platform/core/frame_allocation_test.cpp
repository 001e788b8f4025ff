// Counts heap allocations made while frames run in the steady state.
#include <gtest/gtest.h>

#include "platform/core/allocation_counter.h"
#include "platform/core/animator.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace leapgrid {
namespace {

// Gives each tile work in all three update hooks, including a local position change per fixed
// step.
class Mover : public Component {
 protected:
  void FixedUpdate() override { transform().SetLocalPosition(transform().localPosition() + Vector3{0.01f, 0, 0}); }
  void Update() override { frames += 1; }
  void LateUpdate() override { frames += 1; }
  int frames = 0;
};

TEST(FrameAllocationTest, SteadyStateFramesDoNotAllocate) {
  ManualClock clock;
  Engine engine(clock);
  Scene& scene = engine.scene();
  auto controller = std::make_shared<AnimatorController>();
  AnimatorState fire;
  fire.name = "Fire";
  fire.events.push_back({"SetBullet", 0.5f});
  controller->states.push_back(fire);
  for (int i = 0; i < 300; ++i) {
    GameObject& o = scene.CreateGameObject("Tile");
    o.AddComponent<Mover>();
    // Of the 300 objects 15 get an animator: the 8 with i divisible by 40 use AnimatePhysics, the
    // other 7 Normal, so both update modes are measured.
    if (i % 20 == 0) {
      Animator& a = o.AddComponent<Animator>();
      a.SetController(controller);
      a.SetUpdateMode(i % 40 == 0 ? AnimatorUpdateMode::AnimatePhysics : AnimatorUpdateMode::Normal);
    }
  }
  Camera& camera = scene.CreateGameObject("Camera").AddComponent<Camera>();
  Component& owner = scene.CreateGameObject("Owner").AddComponent<Component>();
  // Never returns, so its coroutine frame is created once, before counting starts; it alternates
  // between a wait for the next frame and one for the fixed step.
  auto ticker = []() -> Routine {
    for (;;) {
      co_await NextFrame();
      co_await WaitForFixedUpdate();
    }
  };
  owner.StartCoroutine(ticker());
  float value = 0;
  scene.tweens().To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 100.0f);
  engine.AddSystem(FramePhase::FixedStep, "physics", [] {});
  RunFrames(engine, clock, 10);  // warm up: Starts run, vectors reach their size
  // The impulse and the two frames after it stay outside the count, so anything they allocate does
  // not fail the test.
  camera.GenerateImpulse();
  RunFrames(engine, clock, 2);

  EXPECT_EQ(testing::CountAllocations([&] { RunFrames(engine, clock, 120); }), 0);
}

}  // namespace
}  // namespace leapgrid
