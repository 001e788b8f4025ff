/*
 * Exercises the animator in two ways. One test runs whole engine frames in AnimatePhysics mode and
 * records the fixed step of each shot; the other two call Advance themselves, so no engine frame
 * has to run. Those two also read the current state straight after SetController. Shooter sits on
 * the animated object because events go to the components of that object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace leapgrid {
namespace {

// Stands in for a cannon: counts its "SetBullet" events and the step of each.
class Shooter : public Component {
 public:
  std::vector<int64_t> shotSteps;
  std::vector<std::string> heard;
  void OnAnimationEvent(const AnimationEvent& e) override {
    heard.push_back(e.functionName);
    if (e.functionName == "SetBullet") shotSteps.push_back(time().fixedStepCount());
  }
};

std::shared_ptr<AnimatorController> CannonController() {
  auto c = std::make_shared<AnimatorController>();
  // The braces fill name, length, loop, speed, events and frames in declaration order; turn keeps
  // its default of 0. Four frames over 1 s give each one 0.25 s.
  AnimatorState fire{"Fire", 1.0f, true, 1.0f, {}, {"c0", "c1", "c2", "c3"}};
  fire.events.push_back({"SetBullet", 0.5f});
  c->states.push_back(fire);
  return c;
}

TEST(AnimatorTest, PhysicsModeEventsFallOnTheSameStepsAtAnyFrameRate) {
  std::vector<int64_t> reference;
  // A 0.02 s frame equals one fixed step; the shorter frames leave some frames without a step, and
  // 1/30 s fits two steps into some.
  for (double frameSeconds : {1.0 / 60.0, 1.0 / 144.0, 1.0 / 30.0, 0.02}) {
    ManualClock clock;
    Engine engine(clock);
    GameObject& cannon = engine.scene().CreateGameObject("Cannon");
    Shooter& shooter = cannon.AddComponent<Shooter>();
    Animator& animator = cannon.AddComponent<Animator>();
    animator.SetController(CannonController());
    animator.SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
    while (engine.time().fixedStepCount() < 200) RunFrames(engine, clock, 1, frameSeconds);
    // Steps 1..200 advance 0.02 s each; shots at 0.5, 1.5, 2.5, 3.5 s.
    std::vector<int64_t> shots(shooter.shotSteps.begin(), shooter.shotSteps.begin() + 4);
    EXPECT_EQ(shots, (std::vector<int64_t>{25, 75, 125, 175})) << "frame " << frameSeconds;
    // 200 steps of 0.02 s in a 1 s state make 4.0, since normalized time counts finished loops
    // instead of wrapping.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 4.0f, 1e-4f);
  }
}

TEST(AnimatorTest, PlayTransitionsSpeedAndOneShots) {
  ManualClock clock;
  Engine engine(clock);
  GameObject& ghost = engine.scene().CreateGameObject("Ghost");
  Shooter& listener = ghost.AddComponent<Shooter>();
  Animator& animator = ghost.AddComponent<Animator>();
  auto c = std::make_shared<AnimatorController>();
  c->states.push_back({"Idle", 1.0f, true, 1.0f, {}, {}});
  AnimatorState anim{"Anim", 0.4f, false, 1.0f, {}, {}};
  anim.events.push_back({"Start", 0.0f});
  anim.events.push_back({"End", 0.4f});
  c->states.push_back(anim);
  c->states.push_back({"Move", 0.5f, true, 1.0f, {}, {}});
  c->boolParameters = {{"Move", false}};
  c->transitions.push_back({"Idle", "Move", {{"Move", true}}, -1.0f});
  c->transitions.push_back({"Move", "Idle", {{"Move", false}}, -1.0f});
  // With no conditions, only the exit time holds this one back until Anim has run its full length.
  c->transitions.push_back({"Anim", "Idle", {}, 1.0f});
  animator.SetController(c);

  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle")) << "the first state is the default";
  animator.SetBool("Move", true);
  // Transitions are checked before time moves, so a single Advance is enough to leave Idle.
  animator.Advance(0.1f);
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Move"));
  animator.SetBool("Move", false);
  animator.Advance(0.1f);
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));

  // A one-shot fires its entry and end events, holds at 1, then leaves by exit time.
  animator.Play("Anim", 0.0f);
  animator.SetSpeed(2.0f);
  // 0.1 s at speed 2 is 0.2 s of a 0.4 s state, hence 0.5.
  animator.Advance(0.1f);
  EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5f);
  // This asks for 1.0 s more, but a one-shot stops at its length. The exit time was not yet
  // reached when this call checked transitions, so Idle has to wait for the next Advance.
  animator.Advance(0.5f);
  EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().normalizedTime, 1.0f);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"Start", "End"}));
  animator.Advance(0.1f);
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));

  // Play at a normalized time; unknown names change nothing.
  animator.Play("Move", 0.5f);
  // Advancing before these checks would spoil them: the Move parameter is still false, so the
  // transition back to Idle would be taken.
  EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.5f, 1e-6f);
  animator.Play("Nope");
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Move"));
}

TEST(AnimatorTest, FramesFollowTheStateTime) {
  ManualClock clock;
  Engine engine(clock);
  Animator& animator = engine.scene().CreateGameObject("A").AddComponent<Animator>();
  animator.SetController(CannonController());
  EXPECT_EQ(animator.currentFrame(), "c0");
  // 0.55 of the run times 4 frames is 2.2, which selects index 2.
  animator.Advance(0.55f);
  EXPECT_EQ(animator.currentFrame(), "c2");
  animator.Advance(0.5f);  // looped: 1.05 s is 0.05 s into the second run
  EXPECT_EQ(animator.currentFrame(), "c0");
}

}  // namespace
}  // namespace leapgrid
