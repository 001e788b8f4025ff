// The level picture's gold frame shows exactly while a demonstration plays.
#include "play/game_flow_fixture.h"

#include "platform/ui/image.h"

namespace leapgrid::testing {
namespace {

using ReplayFrameTest = GameFlowTest;

// Checks the same Image in three phases, so alpha goes from 0 in the player's own run to 1 during
// playback and back to 0 after leaving.
TEST_F(ReplayFrameTest, TheFrameIsGoldOnlyWhileAReplayPlays) {
  BuildAndStart();
  const Image* frame = driver.Find("Canvas/ReplayFrame")->GetComponent<Image>();
  ASSERT_NE(frame, nullptr);
  generator->findMapData = Level(WinGrid(12), "55", "someone-else");
  StartLevel(LevelType::Find);
  EXPECT_EQ(frame->color().a, 0.0f) << "a player's own run has no frame";

  control->PlayRecord();
  Seconds(1.2);
  ASSERT_TRUE(IsActive(ui->tutorialPanel));
  EXPECT_EQ(frame->color().a, 1.0f);
  // Red above blue tells a gold tint from white or grey, whose channels are equal, without fixing
  // the exact shade.
  EXPECT_GT(frame->color().r, frame->color().b) << "gold";

  control->OnLevelBackButtonClick();
  Frame();
  EXPECT_FALSE(IsActive(ui->tutorialPanel));
  EXPECT_EQ(frame->color().a, 0.0f);
}

}  // namespace
}  // namespace leapgrid::testing
