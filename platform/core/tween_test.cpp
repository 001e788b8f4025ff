/*
 * Runs an engine on a hand-driven clock, a set number of frames at a time, and checks what the
 * tweens did. The expected values rest on a frame being 1/60 s, so 18 frames make 0.3 s. Covered
 * are easing on both clocks, the delay and replay cycle with its callbacks, and a tween whose
 * object is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace leapgrid {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  void Frames(int n) { RunFrames(engine, clock, n); }

  // Declared in dependency order: the engine is built on the clock, and the references below come
  // from the engine.
  ManualClock clock;
  Engine engine{clock};
  Scene& scene = engine.scene();
  TweenManager& tweens = scene.tweens();
  Transform& panel = scene.CreateGameObject("Panel").transform();
};

TEST_F(TweenTest, EasesOverTheDurationOnTheChosenClock) {
  struct Case {
    Ease ease;
    bool unscaled;
    float timeScale;
    float expectedAtHalf;  // value halfway through a 0 -> 1 tween of 0.6 s
  };
  // Halfway, InQuad gives 0.5 * 0.5 = 0.25 and OutQuad 1 - 0.25 = 0.75. The second case plays on
  // real time although scaled time is stopped.
  for (const Case& c : {Case{Ease::Linear, false, 1.0f, 0.5f}, Case{Ease::InQuad, true, 0.0f, 0.25f},
                        Case{Ease::OutQuad, false, 2.0f, 0.75f}, Case{Ease::Linear, false, 0.0f, 0.0f}}) {
    engine.time().SetTimeScale(c.timeScale);
    float value = 0.0f;
    TweenRef t = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.6f);
    t->SetEase(c.ease).SetUnscaledTime(c.unscaled);
    float speed = c.unscaled ? 1.0f : c.timeScale;
    // At time scale 2 half the tween takes 9 frames; a stopped clock gets 18 to show that nothing
    // moves.
    int halfFrames = speed > 0 ? static_cast<int>(18 / speed) : 18;  // 0.3 s of the tween's clock
    Frames(halfFrames);
    EXPECT_NEAR(value, c.expectedAtHalf, 1e-4f) << static_cast<int>(c.ease) << " unscaled " << c.unscaled;
    if (speed > 0) {
      Frames(halfFrames);
      EXPECT_FLOAT_EQ(value, 1.0f);
      EXPECT_FALSE(t->IsActive()) << "auto-killed at the end";
    } else {
      EXPECT_TRUE(t->IsPlaying());
      // The closures refer to this pass's `value`, so the unfinished tween must end before that
      // goes out of scope.
      t->Kill();
    }
  }
}

TEST_F(TweenTest, DelayRestartRewindAndCallbacks) {
  int plays = 0, completions = 0;
  panel.SetLocalScale(Vector3::zero());
  TweenRef grow = tweens.Scale(panel, Vector3::one(), 0.5f);
  grow->SetDelay(0.5f).SetAutoKill(false).OnPlay([&] { ++plays; }).OnComplete([&] { ++completions; });
  grow->Pause();  // made paused, as a panel's transition is
  Frames(60);
  EXPECT_EQ(plays, 0);
  EXPECT_EQ(panel.localScale(), Vector3::zero());

  grow->Restart();
  // The 0.5 s delay is 30 frames, so 29 fall one short and the next one starts the play.
  Frames(29);
  EXPECT_EQ(plays, 0) << "OnPlay waits for the delay";
  Frames(1);
  EXPECT_EQ(plays, 1);
  Frames(30);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(panel.localScale(), Vector3::one());
  EXPECT_TRUE(grow->IsActive()) << "auto-kill off: kept for reuse";

  // Restart goes back to the start value taken at the first play.
  grow->Restart(false);
  EXPECT_EQ(panel.localScale(), Vector3::zero());
  // This is 0.25 s of 0.5 s, half the way at the default linear ease.
  Frames(15);
  EXPECT_NEAR(panel.localScale().x, 0.5f, 1e-4f);
  EXPECT_EQ(plays, 2);
  grow->Rewind();
  EXPECT_EQ(panel.localScale(), Vector3::zero());
  Frames(10);
  EXPECT_EQ(panel.localScale(), Vector3::zero()) << "rewound tweens are paused";
  grow->Complete();
  EXPECT_EQ(panel.localScale(), Vector3::one());
  EXPECT_EQ(completions, 2);
  grow->Complete();
  EXPECT_EQ(completions, 2) << "complete once per completion";
}

TEST_F(TweenTest, KilledWithItsTarget) {
  GameObject& bullet = scene.CreateGameObject("Bullet");
  bool completed = false;
  TweenRef move = tweens.Move(bullet.transform(), {10, 0, 0}, 1.0f);
  move->OnComplete([&] { completed = true; });
  Frames(10);
  scene.Destroy(&bullet);
  // With the first 10 frames this passes the 1 s duration, so a surviving tween would have
  // completed.
  Frames(60);
  EXPECT_FALSE(move->IsActive());
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens.count(), 0u);
  move->Restart();  // harmless on a killed tween
  EXPECT_FALSE(move->IsPlaying());
}

}  // namespace
}  // namespace leapgrid
