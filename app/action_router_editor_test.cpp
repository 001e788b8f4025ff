#include "app/action_router.h"

#include "editor/editor_test_fixture.h"

namespace leapgrid::testing {
namespace {

// The editor claims the keys while it shows: its shortcuts act once, and the
// router still answers a tip for it.
TEST_F(EditorTest, TheRouterLeavesClaimedKeysToTheEditorButAnswersItsTips) {
  ActionRouter router(engine);
  StartWithOwnLevels();
  OpenEditor();
  EXPECT_TRUE(input.keysClaimed());
  PaintAt(TileType::Spike, 4, 4);
  driver.KeyPress(KeyCode::Escape);
  // One save question, not one from the editor and one from a routed back press.
  EXPECT_EQ(TipCount(), 1);
  EXPECT_EQ(TopTipText(), "是否保存");
  driver.KeyPress(KeyCode::Return);  // the router confirms the tip: save, then close
  Frame();
  EXPECT_EQ(TopTipText(), "保存成功");
  EXPECT_FALSE(EditorShown());
  EXPECT_FALSE(input.keysClaimed());
  EXPECT_EQ(GameDataManager::creatorLevelDataList[0].mapData->mapTileDatas(4, 4), 40);
}

}  // namespace
}  // namespace leapgrid::testing
