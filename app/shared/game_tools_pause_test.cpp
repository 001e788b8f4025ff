/*
 * Checks how pause reasons and the speed multiplier combine into the applied time scale. The
 * fixture installs an applier that records the values it receives, so tests can check both the
 * latest scale and the number of calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/shared/game_tools.h"
#include "platform/base/log.h"

namespace leapgrid {
namespace {

class GameToolsPauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameTools::ResetPauseState();
    // Installed after the reset, so recording starts empty for each test.
    GameTools::SetTimeScaleApplier([this](float scale) { applied.push_back(scale); });
  }
  void TearDown() override {
    // The applier captures this fixture, so it must be removed before the fixture is destroyed.
    GameTools::SetTimeScaleApplier(nullptr);
    GameTools::ResetPauseState();
  }

  std::vector<float> applied;
};

TEST_F(GameToolsPauseTest, ReasonsFormAMultiset) {
  GameTools::GamePause("A");
  GameTools::GamePause("Tip");
  GameTools::GamePause("A");
  GameTools::GameResume("A");
  EXPECT_TRUE(GameTools::IsPause());
  // The list was A, Tip, A; the resume took the first A and left the later one behind Tip.
  EXPECT_EQ(GameTools::PauseId, (std::vector<std::string>{"Tip", "A"}));

  // A reason that is not held removes nothing and does not unpause.
  GameTools::GameResume("Loading");
  EXPECT_EQ(GameTools::PauseId.size(), 2u);
  EXPECT_EQ(GameTools::gamePauseTimeScale, 0);

  GameTools::GameResume("A");
  GameTools::GameResume("Tip");
  EXPECT_FALSE(GameTools::IsPause());
  EXPECT_EQ(GameTools::gamePauseTimeScale, 1);
  EXPECT_EQ(applied.back(), 1.0f);
}

TEST_F(GameToolsPauseTest, SpeedChangeWhilePausedWaitsForTheLastResume) {
  GameTools::GamePause("A");
  GameTools::GamePause("A");
  // The new speed is stored, but 2 times a pause factor of 0 still applies 0.
  GameTools::ChangeTimeScale(2.0f);
  EXPECT_EQ(applied.back(), 0.0f);
  GameTools::GameResume("A");
  EXPECT_EQ(applied.back(), 0.0f);
  GameTools::GameResume("A");
  EXPECT_EQ(applied.back(), 2.0f);
  EXPECT_EQ(GameTools::AppliedTimeScale(), 2.0f);
  // Every change goes through the applier, one call each.
  EXPECT_EQ(applied, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f, 2.0f}));
}

TEST_F(GameToolsPauseTest, LogsEachPauseAndResumeWithItsReason) {
  log::ScopedCapture capture;
  GameTools::GamePause("GameStartWait");
  GameTools::GameResume("GameStartWait");
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0].text, "GamePause: GameStartWait");
  EXPECT_EQ(capture.lines()[1].text, "GameResume: GameStartWait");
}

}  // namespace
}  // namespace leapgrid
