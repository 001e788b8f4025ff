#include <vector>

#include "editor/editor_test_fixture.h"
#include "platform/ui/button.h"

namespace leapgrid::testing {
namespace {

TEST_F(EditorTest, UndoAndRedoWalkThroughEveryStroke) {
  StartWithOwnLevels();
  OpenEditor();
  const TileGrid start = Panel().paintedCells();
  EXPECT_FALSE(Panel().undoButton->IsInteractable());
  PaintAt(TileType::Spike, 3, 3);
  const TileGrid afterSpike = Panel().paintedCells();
  Select(TileType::Ground);
  Stroke({{5, 5}, {6, 5}, {7, 5}});  // one stroke, one step
  const TileGrid afterGround = Panel().paintedCells();
  EXPECT_EQ(Panel().UndoCount(), 2u);
  EXPECT_TRUE(Panel().undoButton->IsInteractable());

  CtrlPress(KeyCode::Z);
  EXPECT_EQ(Panel().paintedCells(), afterSpike);
  ClickTool("UndoButton");
  EXPECT_EQ(Panel().paintedCells(), start);
  // Back at the saved state: nothing to save, so back leaves without asking.
  EXPECT_FALSE(Panel().hasChanged);
  EXPECT_EQ(generator->scene->GetCell(3, 3).tileId, kEmptyTileId);

  CtrlPress(KeyCode::Y);
  EXPECT_EQ(Panel().paintedCells(), afterSpike);
  EXPECT_TRUE(Panel().hasChanged);
  ClickTool("RedoButton");
  EXPECT_EQ(Panel().paintedCells(), afterGround);
  EXPECT_FALSE(Panel().redoButton->IsInteractable());

  // A new edit after an undo drops the steps that were undone.
  ClickTool("UndoButton");
  PaintAt(TileType::Spike, 9, 9);
  EXPECT_FALSE(Panel().CanRedo());
}

TEST_F(EditorTest, UndoRestoresWhichPortalAThirdOneReplaces) {
  StartWithOwnLevels();
  OpenEditor();
  PaintAt(TileType::Portal, 2, 2);
  PaintAt(TileType::Portal, 3, 3);
  PaintAt(TileType::Portal, 4, 4);  // replaces (3, 3)
  EXPECT_EQ(Cell(3, 3), kEmptyCell);
  ClickTool("UndoButton");
  EXPECT_EQ(Cell(3, 3), 110);
  EXPECT_EQ(Cell(4, 4), kEmptyCell);
  // (3, 3) is the one placed last again, so the next third portal replaces it.
  PaintAt(TileType::Portal, 5, 5);
  EXPECT_EQ(Cell(2, 2), 110);
  EXPECT_EQ(Cell(3, 3), kEmptyCell);
  EXPECT_EQ(Cell(5, 5), 110);
}

TEST_F(EditorTest, AHundredAndFiftyStrokesCanAllBeUndone) {
  StartWithOwnLevels();
  OpenEditor();
  const TileGrid start = Panel().paintedCells();
  Select(TileType::Spike);
  std::vector<TileGrid> states;
  for (int i = 0; i < 150; ++i) {
    const int32_t x = 1 + i % 14;
    const int32_t y = 1 + (i / 14) % 14;
    // Alternate the kind so repeated cells still change.
    Select(i % 2 == 0 ? TileType::Spike : TileType::Saw);
    Stroke({{x, y}});
    states.push_back(Panel().paintedCells());
  }
  ASSERT_EQ(Panel().UndoCount(), 150u);
  for (int i = 148; i >= 0; --i) {
    ClickTool("UndoButton");
    ASSERT_EQ(Panel().paintedCells(), states[static_cast<size_t>(i)]) << i;
  }
  ClickTool("UndoButton");
  EXPECT_EQ(Panel().paintedCells(), start);
  EXPECT_FALSE(Panel().CanUndo());
}

TEST_F(EditorTest, KeysAndAGamepadSelectPaintAndEraseThroughTheCellCursor) {
  StartWithOwnLevels();
  OpenEditor();
  // The cursor starts in the middle of the level on its first move.
  driver.KeyPress(KeyCode::GamepadRight);
  ASSERT_TRUE(Panel().keyCursor());
  EXPECT_EQ(*Panel().keyCursor(), (CellPos{8, 8}));
  EXPECT_TRUE(driver.Find(std::string(kPanelPath) + "/PaintArea/CursorPreview")->activeSelf());

  driver.KeyPress(KeyCode::Alpha4);  // the fourth paint button: Spike
  EXPECT_EQ(Panel().selectedType, TileType::Spike);
  driver.KeyPress(KeyCode::GamepadA);
  EXPECT_EQ(Cell(8, 8), 40);

  // Holding A while the cursor moves paints every cell it enters, as one step.
  backend.Push(InputEvent::KeyDown(KeyCode::GamepadA));
  Frame();
  driver.KeyPress(KeyCode::GamepadRight);
  driver.KeyPress(KeyCode::GamepadRight);
  backend.Push(InputEvent::KeyUp(KeyCode::GamepadA));
  Frame();
  driver.KeyPress(KeyCode::GamepadRight);  // released: moving no longer paints
  EXPECT_EQ(Cell(9, 8), 40);
  EXPECT_EQ(Cell(10, 8), 40);
  EXPECT_EQ(Cell(11, 8), kEmptyCell);
  EXPECT_EQ(Panel().UndoCount(), 2u);

  driver.KeyPress(KeyCode::GamepadLeft);
  driver.KeyPress(KeyCode::GamepadB);  // erase at the cursor
  EXPECT_EQ(Cell(10, 8), kEmptyCell);
  EXPECT_EQ(Panel().selectedType, TileType::Spike);

  driver.KeyPress(KeyCode::R);  // rotate
  driver.KeyPress(KeyCode::Return);
  EXPECT_EQ(Cell(10, 8), 41);

  driver.KeyPress(KeyCode::GamepadRightShoulder);
  EXPECT_EQ(Panel().selectedIndex, 4);
  driver.KeyPress(KeyCode::X);
  EXPECT_EQ(Panel().selectedType, TileType::None);
  driver.KeyPress(KeyCode::Q);
  EXPECT_EQ(Panel().selectedType, TileType::FlipGravity);

  GameObject* overlay = Panel().grid.Get();
  driver.KeyPress(KeyCode::G);
  EXPECT_TRUE(overlay->activeSelf());
  driver.KeyPress(KeyCode::GamepadY);
  EXPECT_FALSE(overlay->activeSelf());

  driver.KeyPress(KeyCode::GamepadBack);  // undo
  EXPECT_EQ(Cell(10, 8), kEmptyCell);
}

TEST_F(EditorTest, TheCursorPreviewFollowsThePointerOverTheLevel) {
  StartWithOwnLevels();
  OpenEditor();
  GameObject* preview = driver.Find(std::string(kPanelPath) + "/PaintArea/CursorPreview");
  driver.PointerMoveTo(CellScreen(6, 9));
  Frame();
  ASSERT_TRUE(preview->activeSelf());
  Vector2 centre;
  ASSERT_TRUE(driver.ScreenCenter(*preview, centre));
  EXPECT_EQ(Panel().CellAtScreen(centre), (CellPos{6, 9}));
  driver.PointerMoveTo({1.0f, 1.0f});  // off the level
  Frame();
  EXPECT_FALSE(preview->activeSelf());
}

}  // namespace
}  // namespace leapgrid::testing
