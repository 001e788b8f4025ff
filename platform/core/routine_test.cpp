/*
 * Tests which frame or fixed step each kind of wait ends on, and what ends a routine early. The
 * fixture drives an engine by a manual clock, so frame numbers are exact. Routines write to a log
 * or record the frame they reached, and the tests compare those after running a set number of
 * frames.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace leapgrid {
namespace {

class RoutineTest : public ::testing::Test {
 protected:
  void Frames(int n) { RunFrames(engine, clock, n); }
  int frame() const { return engine.time().frameCount(); }

  // Declared before the engine so that it is destroyed after it: a Guard in a routine still
  // waiting at teardown writes to this log.
  std::vector<std::string> log;
  ManualClock clock;
  Engine engine{clock};
  Scene& scene = engine.scene();
  Component& owner = scene.CreateGameObject("Owner").AddComponent<Component>();
};

Routine Note(std::vector<std::string>* log, std::string text) {
  log->push_back(text);
  co_return;
}

TEST_F(RoutineTest, ScaledWaitsHoldWhilePausedRealTimeWaitsRun) {
  engine.time().SetTimeScale(0.0f);  // paused, as under a pause reason
  int scaledAt = -1, realAt = -1, fixedAt = -1;
  // The lambda needs a name: the coroutine reads its captures through the closure object, which
  // must outlive the routine.
  auto scaled = [&]() -> Routine {
    co_await WaitForSeconds(0.5f);
    scaledAt = frame();
  };
  auto real = [&]() -> Routine {
    co_await WaitForSecondsRealtime(0.5f);
    realAt = frame();
  };
  auto fixed = [&]() -> Routine {
    co_await WaitForFixedUpdate();
    fixedAt = frame();
  };
  owner.StartCoroutine(scaled());
  owner.StartCoroutine(real());
  owner.StartCoroutine(fixed());
  Frames(120);  // 2 s of real time, no game time
  EXPECT_EQ(realAt, 30) << "0.5 s of real time at 60 frames per second";
  EXPECT_EQ(scaledAt, -1);
  EXPECT_EQ(fixedAt, -1);

  engine.time().SetTimeScale(1.0f);
  // Game time begins to move in frame 121, so after 29 frames only 29/60 s has passed. The 30th,
  // frame 150, reaches 0.5 s.
  Frames(29);
  EXPECT_EQ(scaledAt, -1);
  EXPECT_EQ(fixedAt, 122) << "the second frame after the pause has the first step (2/60 s >= 0.02 s)";
  Frames(1);
  EXPECT_EQ(scaledAt, 150);
}

TEST_F(RoutineTest, FrameConditionAndNestedWaits) {
  bool ready = false;
  auto body = [&]() -> Routine {
    log.push_back("start@" + std::to_string(frame()));
    co_await NextFrame();
    log.push_back("next@" + std::to_string(frame()));
    co_await WaitFrames(3);
    log.push_back("plus3@" + std::to_string(frame()));
    co_await WaitUntil([&] { return ready; });
    log.push_back("ready@" + std::to_string(frame()));
    co_await Note(&log, "child ran");  // finishes at once: no frame passes
    auto child = [&]() -> Routine {
      co_await NextFrame();
      log.push_back("child@" + std::to_string(frame()));
    };
    co_await child();
    log.push_back("after child@" + std::to_string(frame()));
  };
  Frames(1);
  owner.StartCoroutine(body());
  Frames(5);
  // Set after frame 6, so the condition is first seen true in frame 7. The child starts there and
  // waits until frame 8, and its end resumes the parent within the same pass.
  ready = true;
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"start@1", "next@2", "plus3@5", "ready@7", "child ran", "child@8",
                                           "after child@8"}));
  EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(RoutineTest, StoppedByHandleByDeactivationAndByDestruction) {
  struct Guard {
    std::vector<std::string>* log;
    const char* name;
    ~Guard() { log->push_back(std::string(name) + " freed"); }
  };
  auto forever = [&](const char* name) -> Routine {
    Guard guard{&log, name};
    for (;;) co_await NextFrame();
  };
  GameObject& other = scene.CreateGameObject("Other");
  Component& second = other.AddComponent<Component>();
  RoutineHandle byHandle = owner.StartCoroutine(forever("byHandle"));
  owner.StartCoroutine(forever("byDeactivation"));
  second.StartCoroutine(forever("byDestruction"));
  RoutineHandle sceneOwned = scene.StartRoutine(forever("sceneOwned"));
  Frames(2);

  owner.StopCoroutine(byHandle);
  EXPECT_FALSE(scene.routines().IsRunning(byHandle));
  owner.SetEnabled(false);  // disabling alone does not stop routines
  // Left are byDeactivation, byDestruction and sceneOwned.
  EXPECT_EQ(scene.routines().count(), 3u);
  owner.gameObject().SetActive(false);
  // Destroy only queues the object, so its routine is freed at the end of the next frame, while
  // SetActive above stops its routine at once. That fixes the order of the log.
  scene.Destroy(&other);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"byHandle freed", "byDeactivation freed", "byDestruction freed"}));
  EXPECT_TRUE(scene.routines().IsRunning(sceneOwned));

  // An inactive owner cannot start one.
  log::ScopedCapture capture;
  // The refusal comes before the first resume, so the body never runs and no Guard is made to
  // write to the log.
  EXPECT_FALSE(owner.StartCoroutine(forever("refused")));
  EXPECT_TRUE(capture.Contains("Routine not started"));
}

TEST_F(RoutineTest, SelfStopAndExceptionsEndOnlyThatRoutine) {
  RoutineHandle self;
  auto stopsItself = [&]() -> Routine {
    co_await NextFrame();
    // The routine is running, so this only marks it. The body goes on to its next co_await, where
    // Resume regains control and frees the frame.
    owner.StopCoroutine(self);
    log.push_back("ran to the next wait");
    co_await NextFrame();
    log.push_back("never");
  };
  auto throws = [&]() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  log::ScopedCapture capture;
  // The handle is assigned once the routine has reached its first wait, so the body has to wait a
  // frame before it can use self.
  self = owner.StartCoroutine(stopsItself());
  owner.StartCoroutine(throws());
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"ran to the next wait"}));
  EXPECT_TRUE(capture.Contains("Routine failed: boom"));
  EXPECT_EQ(scene.routines().count(), 0u);
}

// A timer begun inside the fixed step counts fixed steps, so it ends on the
// same step whatever the frame rate.
TEST_F(RoutineTest, ScaledWaitBegunInFixedStepEndsOnAFixedStep) {
  // These rates give less than one 0.02 s step per frame, far less than one, and two.
  for (double frameSeconds : {1.0 / 60.0, 1.0 / 144.0, 1.0 / 25.0}) {
    ManualClock c;
    Engine e(c);
    struct Timer : Component {
      int64_t firedAtStep = -1;
      void FixedUpdate() override {
        // FixedUpdate runs in every step, but only the first may start the timer.
        if (started) return;
        started = true;
        StartCoroutine(Run());
      }
      Routine Run() {
        co_await WaitForSeconds(1.0f);
        firedAtStep = time().fixedStepCount();
      }
      bool started = false;
    };
    Timer& timer = e.scene().CreateGameObject("T").AddComponent<Timer>();
    RunFrames(e, c, 1, frameSeconds);
    // The cap keeps a timer that never fires from hanging the test. At 144 frames per second, 51
    // steps need about 147 frames.
    for (int i = 0; i < 1000 && timer.firedAtStep < 0; ++i) RunFrames(e, c, 1, frameSeconds);
    EXPECT_EQ(timer.firedAtStep, 51) << "begun in step 1, due 50 steps later; frame " << frameSeconds;
  }
}

}  // namespace
}  // namespace leapgrid
