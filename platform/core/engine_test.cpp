/*
 * Checks the frame order, changes to systems while they run, and scene unloading. Each test runs
 * an engine on a ManualClock, lets hooks, systems or both append names to one HookLog, and
 * compares the whole log, so a missing, extra or misplaced call fails.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/test_probe.h"

namespace leapgrid {
namespace {

using testing::HookLog;
using testing::Probe;

TEST(EngineTest, OneFrameRunsThePhasesInOrder) {
  HookLog log;
  ManualClock clock;
  Engine engine(clock);
  engine.scene().CreateGameObject("A").AddComponent<Probe>(&log, "a");
  auto add = [&](FramePhase phase, const char* name, int order = 0) {
    return engine.AddSystem(phase, name, [&log, name] { log.push_back(name); }, order);
  };
  // Registered roughly back to front, so the expected order cannot come from registration order.
  add(FramePhase::EndOfFrame, "endOfFrame");
  add(FramePhase::Render, "render");
  add(FramePhase::LateUpdate, "lateSystem");
  add(FramePhase::Update, "autosave");
  add(FramePhase::FixedStep, "contacts", 1);
  add(FramePhase::FixedStep, "physics");  // lower order runs first despite registering later
  add(FramePhase::Input, "input");
  // Drops entries from hooks that ran as the component was added, before the frame.
  log.clear();

  RunFrames(engine, clock, 1, 2 * kFixedStep);  // two fixed steps
  EXPECT_EQ(log, (HookLog{"input", "a.Start", "a.FixedUpdate", "physics", "contacts", "a.FixedUpdate", "physics",
                          "contacts", "a.Update", "autosave", "a.LateUpdate", "lateSystem", "render",
                          "endOfFrame"}));
}

TEST(EngineTest, SystemsAddedOrRemovedWhileRunningTakeEffectSafely) {
  ManualClock clock;
  Engine engine(clock);
  HookLog log;
  Engine::SystemId second{};
  // The lambda captures second by reference, so it sees the id assigned below before the frame
  // runs. The removal comes before the loop reaches that system, and "added" joins only after the
  // Update phase, which leaves "first" alone in the log.
  Engine::SystemId first = engine.AddSystem(FramePhase::Update, "first", [&] {
    log.push_back("first");
    engine.RemoveSystem(second);
    engine.AddSystem(FramePhase::Update, "added", [&] { log.push_back("added"); });
  });
  second = engine.AddSystem(FramePhase::Update, "second", [&] { log.push_back("second"); });
  RunFrames(engine, clock, 1);
  EXPECT_EQ(log, (HookLog{"first"}));
  log.clear();
  EXPECT_TRUE(engine.RemoveSystem(first));
  EXPECT_FALSE(engine.RemoveSystem(second)) << "already gone";
  RunFrames(engine, clock, 1);
  EXPECT_EQ(log, (HookLog{"added"}));
}

TEST(EngineTest, ScenesUpdateTogetherAndUnloadAtFrameEnd) {
  HookLog log;
  ManualClock clock;
  Engine engine(clock);
  Scene& logo = engine.scene();
  Scene& main = engine.CreateScene("MainScene");
  logo.CreateGameObject("Logo").AddComponent<Probe>(&log, "logo", false);
  main.CreateGameObject("Game").AddComponent<Probe>(&log, "game", false);
  engine.AddSystem(FramePhase::Update, "switch", [&] {
    if (engine.FindScene("Main")) {
      // Switching comes first because UnloadScene asserts that the scene is not the active one.
      // Once logo is freed FindScene returns null, so a later frame would not touch it again.
      engine.SetActiveScene(main);
      engine.UnloadScene(logo);
    }
  });
  log.clear();
  RunFrames(engine, clock, 1);
  EXPECT_EQ(log, (HookLog{"logo.Start", "game.Start", "logo.OnDisable", "logo.OnDestroy"}));
  EXPECT_EQ(engine.sceneCount(), 1u);
  EXPECT_EQ(&engine.scene(), &main);
}

}  // namespace
}  // namespace leapgrid
