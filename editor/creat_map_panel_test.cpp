/*
 * Runs the level editor through its own controls and checks the grid, the scene and the stored own
 * level against each other. A typical test opens the editor, selects kinds and strokes cells
 * through simulated input, then reads cell codes back from the panel. Saving, leaving and test
 * play are followed further, into GameDataManager and the panels shown afterwards. Each OpenEditor
 * loads from the own level, so a change that was not saved is gone at the next opening. Dialogs
 * have to be answered before a test goes on to the next tool.
 */
#include <cmath>
#include <string>
#include <vector>

#include "editor/editor_test_fixture.h"
#include "platform/tilemap/tilemap.h"
#include "platform/ui/button.h"

namespace leapgrid::testing {
namespace {

// Codes are the kind times ten plus the orientation, here unturned; a portal is kind 11, hence
// 110.
constexpr int32_t kGround = 10;
constexpr int32_t kBirth = 20;
constexpr int32_t kWin = 30;
constexpr int32_t kKey = 100;
constexpr int32_t kPortal = 110;

// The expected new level, built independently of the panel so that the two can be compared: ground
// on the border, empty inside.
TileGrid Frame16() {
  TileGrid grid(kMapWidth, kMapHeight);
  for (int32_t x = 0; x < kMapWidth; ++x) {
    for (int32_t y = 0; y < kMapHeight; ++y) {
      if (x == 0 || y == 0 || x == kMapWidth - 1 || y == kMapHeight - 1) grid(x, y) = kGround;
    }
  }
  return grid;
}

TEST_F(EditorTest, ANewLevelOpensAsAFrameOfGroundAndIsSavedAtOnce) {
  StartWithOwnLevels();
  OpenEditor();
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(Panel().paintedCells(), Frame16());
  const CreatorLevelData& own = GameDataManager::creatorLevelDataList[0];
  ASSERT_TRUE(own.mapData);
  EXPECT_EQ(own.mapData->mapTileDatas, Frame16());
  // The border of 16 by 16 cells: 256 - 14 * 14 = 60, with no object for empty cells.
  EXPECT_EQ(generator->scene->cellCount(), 60);
  EXPECT_TRUE(control->isPaint);
  EXPECT_FALSE(Panel().hasChanged);
}

TEST_F(EditorTest, AScreenPointMapsToTheCellUnderIt) {
  StartWithOwnLevels();
  OpenEditor();
  for (CellPos cell : {CellPos{0, 0}, CellPos{15, 15}, CellPos{3, 12}, CellPos{12, 3}}) {
    EXPECT_EQ(Panel().CellAtScreen(CellScreen(cell.x, cell.y)), cell);
  }
  // Beside the level: the picture shows half a cell of margin around the grid.
  const Vector2 outside = CellScreen(-1, 5);
  EXPECT_EQ(Panel().CellAtScreen(outside), std::nullopt);
}

// The shape rules, each as strokes of single cells and the cells expected after.
TEST_F(EditorTest, PaintingKeepsOneBirthPointWinPointAndKeyAndTwoPortals) {
  // One painted cell; the kind None stands for the eraser.
  struct Step {
    TileType kind;
    CellPos cell;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::pair<CellPos, int32_t>> expect;
  };
  // The expected cells include those that must have become empty, which is where moving a point
  // differs from adding a second one.
  const Case cases[] = {
      {"a second birth point moves it",
       {{TileType::BirthPoint, {2, 2}}, {TileType::BirthPoint, {5, 5}}},
       {{{2, 2}, kEmptyCell}, {{5, 5}, kBirth}}},
      {"a second win point moves it",
       {{TileType::WinPoint, {2, 2}}, {TileType::WinPoint, {5, 5}}},
       {{{2, 2}, kEmptyCell}, {{5, 5}, kWin}}},
      {"a second key moves it",
       {{TileType::Key, {2, 2}}, {TileType::Key, {5, 5}}},
       {{{2, 2}, kEmptyCell}, {{5, 5}, kKey}}},
      {"a third portal replaces the one placed last",
       {{TileType::Portal, {2, 2}}, {TileType::Portal, {3, 3}}, {TileType::Portal, {4, 4}}},
       {{{2, 2}, kPortal}, {{3, 3}, kEmptyCell}, {{4, 4}, kPortal}}},
      {"the eraser only erases",
       {{TileType::Spike, {2, 2}}, {TileType::None, {2, 2}}, {TileType::None, {0, 0}}},
       {{{2, 2}, kEmptyCell}, {{0, 0}, kEmptyCell}}},
      {"ground over the birth point forgets it, so a new one leaves it",
       {{TileType::BirthPoint, {2, 2}}, {TileType::Ground, {2, 2}}, {TileType::BirthPoint, {6, 6}}},
       {{{2, 2}, kGround}, {{6, 6}, kBirth}}},
  };
  StartWithOwnLevels();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenEditor();
    for (const Step& step : c.steps) PaintAt(step.kind, step.cell.x, step.cell.y);
    for (const auto& [cell, code] : c.expect) EXPECT_EQ(Cell(cell.x, cell.y), code) << cell.x << "," << cell.y;
    EXPECT_TRUE(Panel().hasChanged);
    // Leave without saving, so the next case starts from the frame again.
    Panel().Close();
    Frame();
  }
}

TEST_F(EditorTest, ADragPaintsEachCellItEntersOnceNotEveryFrame) {
  StartWithOwnLevels();
  OpenEditor();
  Select(TileType::BirthPoint);
  driver.PointerDownAt(CellScreen(4, 4));
  Frame();
  // The handle serves as a probe: it turns null once this very character is destroyed, which shows
  // whether the birth cell was painted anew.
  Handle<Player> first = player();
  ASSERT_TRUE(first.Get());
  // Holding still on the cell does not paint it again (the character would be made anew).
  Frame(10);
  EXPECT_TRUE(first.Get());
  driver.PointerMoveTo(CellScreen(5, 4));
  driver.PointerMoveTo(CellScreen(4, 4));
  driver.PointerUpAt(CellScreen(4, 4));
  Frame();
  // Re-entering a cell paints it again: the point followed the pointer back.
  EXPECT_EQ(Cell(4, 4), kBirth);
  // Entering (5, 4) moved the birth point there, and coming back moved it again, so only the last
  // cell keeps it.
  EXPECT_EQ(Cell(5, 4), kEmptyCell);
  EXPECT_FALSE(first.Get());
  // All cells of one press share a single snapshot, however often the pointer changes cells.
  EXPECT_EQ(Panel().UndoCount(), 1u);
}

TEST_F(EditorTest, ATapWithinOneFramePaintsTheCellTapped) {
  StartWithOwnLevels();
  OpenEditor();
  Select(TileType::Spike);
  // Press and release are both queued before the only frame, so no frame sees the pointer held.
  // The cell has to come from the position of the press itself.
  backend.PointerDown(CellScreen(6, 3));
  backend.PointerUp(CellScreen(6, 3));
  Frame();
  EXPECT_EQ(Cell(6, 3), 40);
  EXPECT_FALSE(Panel().isPainting());
}

TEST_F(EditorTest, TheCharacterAndGhostsStayInertWhileTheEditorShows) {
  StartWithOwnLevels();
  OpenEditor();
  PaintAt(TileType::BirthPoint, 2, 1);
  // The first second of frames gives the character time to appear and settle; the next run must
  // not move it at all.
  Frame(60);
  ASSERT_NE(player(), nullptr);
  EXPECT_TRUE(player()->isPaint);
  const Vector3 at = player()->transform().position();
  Frame(60);
  EXPECT_EQ(player()->transform().position(), at);
  Panel().Close();
  Frame();
  // The flag that held the play objects still must not outlast the editor, or a level played next
  // would not move.
  EXPECT_FALSE(control->isPaint);
}

TEST_F(EditorTest, RotationTurnsTheBrushAndShowsItOnTheButton) {
  StartWithOwnLevels();
  OpenEditor();
  Select(TileType::Spike);
  ASSERT_TRUE(Panel().rotateButton->IsInteractable());
  ASSERT_TRUE(Click(std::string(kPanelPath) + "/RotateButton"));
  ASSERT_TRUE(Click(std::string(kPanelPath) + "/RotateButton"));
  Stroke({{3, 3}});
  // Spike is kind 4, and two clicks turn it by two quarter steps: 40 + 2.
  EXPECT_EQ(Cell(3, 3), 42);
  GameObject* icon = driver.Find(std::string(kPanelPath) + "/PaintItemRoot/PaintItem_Spike/Icon");
  // The remainder folds angles into -180 to 180, so an icon at 180 and one at -180 both give zero
  // here.
  EXPECT_NEAR(std::remainder(icon->transform().localRotation() + 180.0f, 360.0f), 0.0f, 1e-3f);

  // A quarter turn shows on the button the way the painted cannon is turned.
  Select(TileType::Cannon);
  ASSERT_TRUE(Click(std::string(kPanelPath) + "/RotateButton"));
  Stroke({{6, 6}});
  EXPECT_EQ(Cell(6, 6), 81);
  // Forces the painted cell's object into being now, since PlacedAt needs it in the next line.
  SceneTilemap().RebuildNow();
  const GameObject* cannon = PlacedAt(6, 6);
  ASSERT_NE(cannon, nullptr);
  GameObject* cannonIcon = driver.Find(std::string(kPanelPath) + "/PaintItemRoot/PaintItem_Cannon/Icon");
  // The icon is compared with the placed object as well as a fixed angle, so the button cannot
  // turn one way and the level another.
  EXPECT_NEAR(std::remainder(cannonIcon->transform().localRotation() - cannon->transform().rotation(), 360.0f), 0.0f,
              1e-3f);
  EXPECT_NEAR(std::remainder(cannon->transform().rotation() - 90.0f, 360.0f), 0.0f, 1e-3f);

  // A turned birth point faces the other way: mirrored, not upside down.
  Select(TileType::BirthPoint);
  ASSERT_TRUE(Click(std::string(kPanelPath) + "/RotateButton"));
  GameObject* birth = driver.Find(std::string(kPanelPath) + "/PaintItemRoot/PaintItem_BirthPoint/Icon");
  EXPECT_FLOAT_EQ(birth->transform().localScale().x, -1.0f);
  EXPECT_FLOAT_EQ(birth->transform().localRotation(), 0.0f);
  Stroke({{4, 4}});
  // One click takes the birth point straight to orientation 2, because it knows only two facings:
  // 20 + 2.
  EXPECT_EQ(Cell(4, 4), 22);

  // Kinds that do not turn leave the rotate button unusable.
  Select(TileType::WinPoint);
  EXPECT_FALSE(Panel().rotateButton->IsInteractable());
}

TEST_F(EditorTest, ALockedKindShowsItsLockAndTheUnlockTip) {
  GameDataManager::creatorLevelDataList.emplace_back();
  Build();
  GameDataManager::guide.roleTip = true;
  // Raised after Build and before the editor opens, so that the buttons are shown with this
  // requirement.
  engine.resources().Load<TileItemSO>(TileItemSO::kResourceName)->data[4].paintUnLock = 5;  // MoveSpike
  // Two passed levels against five required give the (2/5) in the tip and keep the kind locked.
  GameDataManager::defalutLevelDataDic[0].isPassed = true;
  GameDataManager::defalutLevelDataDic[1].isPassed = true;
  Frame();
  SetActive(ui->startPanel, false);
  OpenEditor();
  ASSERT_EQ(control->GetTotalPassedLevelCount(), 2);
  const std::string item = std::string(kPanelPath) + "/PaintItemRoot/PaintItem_MoveSpike";
  EXPECT_TRUE(driver.Find(item + "/Lock")->activeSelf());
  EXPECT_FALSE(driver.Find(std::string(kPanelPath) + "/PaintItemRoot/PaintItem_Spike/Lock")->activeSelf());
  // The click itself has to succeed: a locked button still reacts, but with the tip instead of a
  // selection.
  ASSERT_TRUE(Click(item));
  EXPECT_EQ(TopTipText(), "需要通关5关卡解锁当前道具\n(2/5)");
  EXPECT_NE(Panel().selectedType, TileType::MoveSpike);
}

// Saves three times, with changes, without and with changes again, to tell apart which marks each
// save may touch.
TEST_F(EditorTest, SavingKeepsThePassedMarkOnlyWithoutChanges) {
  StartWithOwnLevels();
  OpenEditor();
  PaintAt(TileType::BirthPoint, 1, 1);
  PaintAt(TileType::WinPoint, 8, 1);
  ClickTool("SaveButton");
  EXPECT_EQ(TopTipText(), "保存成功");
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();
  // A reference to the stored entry, so the later saves show through it without a new lookup.
  CreatorLevelData& own = GameDataManager::creatorLevelDataList[0];
  EXPECT_TRUE(own.isBirthPointReady);
  EXPECT_TRUE(own.isWinPointReady);
  EXPECT_TRUE(own.isChanged);
  EXPECT_EQ(own.mapData->mapTileDatas(1, 1), kBirth);
  EXPECT_FALSE(Panel().hasChanged);

  // Set by hand as if the level had been cleared and its change dealt with; the unchanged save
  // must alter neither mark.
  own.isPassed = true;
  own.isChanged = false;
  ClickTool("SaveButton");  // nothing changed since the last save
  ASSERT_TRUE(AnswerTip("Close"));
  EXPECT_TRUE(own.isPassed);
  EXPECT_FALSE(own.isChanged);

  // Erasing the exit also clears its tracked position, from which the save derives
  // isWinPointReady.
  PaintAt(TileType::None, 8, 1);
  ClickTool("SaveButton");
  ASSERT_TRUE(AnswerTip("Close"));
  EXPECT_FALSE(own.isPassed);
  EXPECT_TRUE(own.isChanged);
  EXPECT_FALSE(own.isWinPointReady);
}

TEST_F(EditorTest, BackAsksToSaveChangesAndLeavesAtOnceWithout) {
  StartWithOwnLevels();
  OpenEditor();
  ClickTool("BackButton");
  EXPECT_FALSE(EditorShown());
  EXPECT_TRUE(BrowserShown());
  // Closing clears the scene, so nothing of the editor's level stays behind the browser.
  EXPECT_EQ(generator->scene->cellCount(), 0);

  // No: the change is dropped.
  OpenEditor();
  PaintAt(TileType::Spike, 4, 4);
  ClickTool("BackButton");
  EXPECT_EQ(TopTipText(), "是否保存");
  ASSERT_TRUE(AnswerTip("No"));
  Frame();
  EXPECT_FALSE(EditorShown());
  // Painting lives only in the panel until a save, so after No the stored cell is still the empty
  // one from the frame.
  EXPECT_EQ(GameDataManager::creatorLevelDataList[0].mapData->mapTileDatas(4, 4), kEmptyCell);

  // Yes: saved, then closed.
  OpenEditor();
  PaintAt(TileType::Spike, 4, 4);
  ClickTool("BackButton");
  ASSERT_TRUE(AnswerTip("Yes"));
  Frame();
  EXPECT_FALSE(EditorShown());
  EXPECT_EQ(GameDataManager::creatorLevelDataList[0].mapData->mapTileDatas(4, 4), 40);
}

TEST_F(EditorTest, ASavedLevelThatBreaksTheRulesOrHoldsANewKindClosesTheEditor) {
  struct Case {
    const char* name;
    std::vector<std::pair<CellPos, int32_t>> cells;
    const char* tip;
  };
  // All codes but the last are valid on their own; only their number breaks a rule. Three portals
  // are needed where two keys are enough, because two portals are allowed.
  const Case cases[] = {
      {"two birth points", {{{1, 1}, kBirth}, {{3, 1}, kBirth}}, "出现错误"},
      {"two keys", {{{1, 1}, kKey}, {{3, 1}, kKey}}, "出现错误"},
      {"three portals", {{{1, 1}, kPortal}, {{2, 1}, kPortal}, {{3, 1}, kPortal}}, "出现错误"},
      {"a kind newer than the catalogue", {{{1, 1}, (kMaxTileTypeValue + 1) * 10}}, "当前地图包含新道具"},
  };
  StartWithOwnLevels();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto level = std::make_shared<MapData>();
    level->mapTileDatas = Frame16();
    for (const auto& [cell, code] : c.cells) level->mapTileDatas(cell.x, cell.y) = code;
    // A fresh level for each case, since the previous one is already damaged.
    GameDataManager::creatorLevelDataList[0].mapData = level;
    OpenEditor();
    EXPECT_FALSE(EditorShown());
    EXPECT_TRUE(BrowserShown());
    EXPECT_EQ(TopTipText(), c.tip);
    // The first column is painted before the bad cell at x 1 or later is reached, so a count of
    // zero shows that closing removed the partly loaded level.
    EXPECT_EQ(generator->scene->cellCount(), 0);
    ASSERT_TRUE(AnswerTip("Close"));
    Frame();
  }
}

// Follows a level from a refused play, through a finished run, to a save that must not lose the
// pass.
TEST_F(EditorTest, TestPlayClearsTheOwnLevelAndKeepsItsRecord) {
  StartWithOwnLevels();
  OpenEditor();
  // Ground along the bottom already; the character runs right from x 1 into the exit.
  PaintAt(TileType::BirthPoint, 1, 1);
  // With a birth point but no exit the play button only shows a tip, and the editor stays open for
  // the next stroke.
  ClickTool("PlayButton");
  EXPECT_EQ(TopTipText(), "未完成地图需包括角色和出口");
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();
  PaintAt(TileType::WinPoint, 5, 1);
  ClickTool("PlayButton");
  EXPECT_FALSE(EditorShown());
  EXPECT_FALSE(control->isPaint);
  EXPECT_EQ(control->levelType, LevelType::Creator);
  // Streams the tip's text so that a failure names the dialog that came up unexpectedly.
  EXPECT_EQ(TipCount(), 0) << TopTipText();
  TapStart();
  ASSERT_TRUE(WaitForEnd());
  const CreatorLevelData& own = GameDataManager::creatorLevelDataList[0];
  EXPECT_TRUE(own.isPassed);
  EXPECT_TRUE(own.isBirthPointReady && own.isWinPointReady);
  // The record of the run has to reach the own level, not just the character that made it.
  EXPECT_EQ(own.mapData->mapRecord, player()->mapRecord);
  EXPECT_EQ(TopTipText(), "通关成功");
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();
  EXPECT_TRUE(BrowserShown());

  // Opening and saving it unchanged keeps the clear, so it stays ready to upload.
  OpenEditor();
  ClickTool("SaveButton");
  // Loading leaves hasChanged false, and a save without changes keeps isPassed as it was.
  EXPECT_TRUE(GameDataManager::creatorLevelDataList[0].isPassed);
}

}  // namespace
}  // namespace leapgrid::testing
