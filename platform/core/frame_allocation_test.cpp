// Counts heap allocations made while frames run in the steady state.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/animator.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

}  // namespace

// Replaces the global allocator for this test program only. GCC cannot see
// that the replaced new and delete pair up through malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace leapgrid {
namespace {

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
    if (i % 20 == 0) {
      Animator& a = o.AddComponent<Animator>();
      a.SetController(controller);
      a.SetUpdateMode(i % 40 == 0 ? AnimatorUpdateMode::AnimatePhysics : AnimatorUpdateMode::Normal);
    }
  }
  Camera& camera = scene.CreateGameObject("Camera").AddComponent<Camera>();
  Component& owner = scene.CreateGameObject("Owner").AddComponent<Component>();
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
  camera.GenerateImpulse();
  RunFrames(engine, clock, 2);

  g_allocations = 0;
  g_counting = true;
  RunFrames(engine, clock, 120);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
}

}  // namespace
}  // namespace leapgrid
