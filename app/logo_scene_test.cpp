/*
 * Drives the real logo scene with a manual clock and a fake load whose progress the tests set by
 * hand. The fixture's loader records the requested name and hands out the shared fake, so a test
 * can watch allowSceneActivation while the controller works on the same object.
 */
#include "app/logo_scene.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/logo_scene_layout.h"
#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas_group.h"

namespace leapgrid {
namespace {

class FakeLoad final : public SceneLoadOperation {
 public:
  float progress() const override { return progressValue; }
  bool isDone() const override { return false; }
  float progressValue = 0.0f;
};

class LogoSceneTest : public ::testing::Test {
 protected:
  LogoSceneTest() {
    logo.loadSceneAsync = [this](const std::string& name) {
      requested = name;
      return load;
    };
  }
  // Runs whole frames at 60 a second, rounded to the nearest: 1.8 seconds are 108 frames.
  void Seconds(double seconds) { RunFrames(engine, clock, static_cast<int>(seconds * 60.0 + 0.5)); }
  float Alpha() const { return logo.canvasGroup.Get()->alpha; }

  ManualClock clock;
  Engine engine{clock};
  LogoScene& logo = BuildLogoScene(engine.scene());
  std::shared_ptr<FakeLoad> load = std::make_shared<FakeLoad>();
  std::string requested;
};

// The checks fall at about 1.9, 2.1, 2.6 and 3.15 seconds, on both sides of the fade's start at 2
// and its end at 3.
TEST_F(LogoSceneTest, AFastLoadStillShowsTheLogoTwoSecondsThenFadesForOne) {
  Seconds(0.1);
  EXPECT_EQ(requested, "MainScene");
  EXPECT_FALSE(load->allowSceneActivation);  // held back from the start
  load->progressValue = 0.9f;                // loaded after a tenth of a second
  Seconds(1.8);
  EXPECT_EQ(Alpha(), 1.0f);
  Seconds(0.2);  // 2 s since the start: the fade begins
  EXPECT_LT(Alpha(), 1.0f);
  Seconds(0.5);
  EXPECT_GT(Alpha(), 0.0f);
  EXPECT_FALSE(load->allowSceneActivation);
  Seconds(0.55);
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_TRUE(load->allowSceneActivation);
}

TEST_F(LogoSceneTest, TheLogoWaitsForTheLoadAndForEveryFlag) {
  logo.waitFlags = {false, false, false};
  Seconds(3.0);
  load->progressValue = 0.89f;
  logo.SetWaitFlagTrue(0);
  logo.SetWaitFlagTrue(2);
  {
    log::ScopedCapture capture;
    // With three flags, index 3 is the first one out of range; it is logged and changes nothing.
    logo.SetWaitFlagTrue(3);
    EXPECT_TRUE(capture.Contains("waitflag index error"));
  }
  Seconds(2.0);
  EXPECT_EQ(Alpha(), 1.0f);  // not loaded, one flag unset
  load->progressValue = 0.9f;
  Seconds(2.0);
  EXPECT_EQ(Alpha(), 1.0f);  // still one flag unset
  EXPECT_FALSE(logo.CheckWaitFlags());
  logo.SetWaitFlagTrue(1);
  EXPECT_TRUE(logo.CheckWaitFlags());
  Seconds(1.2);
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_TRUE(load->allowSceneActivation);
}

}  // namespace
}  // namespace leapgrid
