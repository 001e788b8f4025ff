/*
 * Exercises copying and pasting a whole level through the clipboard. The tests paint through the
 * fixture, press the tool buttons and answer the dialogs as a player would, then compare the
 * panel's grid with a copy taken earlier. They also look at the own level in GameDataManager,
 * which a paste must leave alone until a save. Accepted pastes must restore cells and tracked
 * points as one undo step; refused ones must leave painting, scene and history as they were.
 */
#include <string>

#include "app/shared/game_tools.h"
#include "editor/editor_test_fixture.h"
#include "level/compress_string.h"
#include "platform/base/base64.h"
#include "platform/services/clipboard.h"

namespace leapgrid::testing {
namespace {

class EditorClipboardTest : public EditorTest {
 protected:
  // The backend is static and outlives a test, so it is reset on both sides; neither an earlier
  // nor a later test shares this one's.
  EditorClipboardTest() { Clipboard::SetBackend(nullptr); }
  ~EditorClipboardTest() override { Clipboard::SetBackend(nullptr); }

  // Packs any grid without the panel's rules, so tests can offer levels that the editor itself
  // would not let anyone paint.
  static std::string LevelString(const TileGrid& grid) {
    MapData level;
    level.mapTileDatas = grid;
    return CompressString::GetStringByDataset(level.MapTildDatasToStr());
  }
  // Needs text on the clipboard, since an empty one brings up a tip and no question. A failed
  // ASSERT leaves only this helper, not the calling test.
  void PasteAndConfirm() {
    ClickTool("PasteButton");
    ASSERT_EQ(TopTipText(), "粘贴关卡数据将覆盖当前编辑内容，是否继续");
    ASSERT_TRUE(AnswerTip("Yes"));
    Frame();
  }
};

TEST_F(EditorClipboardTest, ACopiedLevelPastesBackExactly) {
  StartWithOwnLevels();
  OpenEditor();
  PaintAt(TileType::BirthPoint, 1, 1);
  PaintAt(TileType::Portal, 4, 6);
  PaintAt(TileType::Portal, 9, 6);
  PaintAt(TileType::WinPoint, 13, 1);
  const TileGrid painted = Panel().paintedCells();
  ClickTool("CopyButton");
  EXPECT_EQ(TopTipText(), "已复制关卡数据到剪切板");
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();
  MapData copied;
  copied.MapTildDatasFromStr(CompressString::GetDatasetByString(Clipboard::GetText(), UnpackLimit::kLevelGrid));
  EXPECT_EQ(copied.mapTileDatas, painted);

  // Change everything, then paste the copy over it.
  PaintAt(TileType::BirthPoint, 7, 7);
  PaintAt(TileType::Portal, 10, 10);
  PasteAndConfirm();
  EXPECT_EQ(Panel().paintedCells(), painted);
  EXPECT_TRUE(Panel().hasChanged);
  // The pasted points are tracked: a new birth point moves the pasted one.
  PaintAt(TileType::BirthPoint, 2, 1);
  EXPECT_EQ(Cell(1, 1), kEmptyCell);
  // Loading walks x before y, so (4, 6) was tracked before (9, 6) and the later one gives way.
  PaintAt(TileType::Portal, 11, 11);  // replaces the pasted portal placed last, (9, 6)
  EXPECT_EQ(Cell(4, 6), 110);
  EXPECT_EQ(Cell(9, 6), kEmptyCell);

  // The paste is one undo step, and only the save writes it to the own level.
  ClickTool("UndoButton");
  ClickTool("UndoButton");
  ClickTool("UndoButton");
  // The undos took back the portal at (11, 11), the birth point at (2, 1) and then the whole
  // paste, so the birth point painted before it is back.
  EXPECT_EQ(Cell(7, 7), 20);
  EXPECT_EQ(GameDataManager::creatorLevelDataList[0].mapData->mapTileDatas(1, 1), kEmptyCell);
}

TEST_F(EditorClipboardTest, ADamagedOrEmptyClipboardChangesNothing) {
  TileGrid small(3, 3, 10);
  struct Case {
    const char* name;
    std::string text;
  };
  // The texts fail at different stages, from decoding to the size check, yet must all end in the
  // same tip.
  const Case cases[] = {
      {"not Base64", "这不是关卡"},
      {"Base64 but not gzip", Base64Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("hello, level"), 12))},
      {"gzip but not a grid", CompressString::GetStringByDataset("1,2,3\nx,y")},
      {"a grid of the wrong size", LevelString(small)},
  };
  StartWithOwnLevels();
  OpenEditor();
  PaintAt(TileType::Spike, 5, 5);
  const TileGrid before = Panel().paintedCells();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameTools::CopyString(c.text);
    // The question comes up even for damaged text, because the text is unpacked only after Yes.
    PasteAndConfirm();
    EXPECT_EQ(TopTipText(), "关卡数据错误");
    ASSERT_TRUE(AnswerTip("Close"));
    Frame();
    EXPECT_EQ(Panel().paintedCells(), before);
    EXPECT_TRUE(EditorShown());
  }

  Clipboard::SetText("");
  ClickTool("PasteButton");
  EXPECT_EQ(TopTipText(), "剪切板没有数据");
  // A count of one shows that no question was stacked with the tip.
  EXPECT_EQ(TipCount(), 1);
  EXPECT_EQ(Panel().paintedCells(), before);
}

TEST_F(EditorClipboardTest, APasteThatBreaksTheRulesIsRefusedAndTheUnsavedPaintingStays) {
  struct Case {
    const char* name;
    int32_t second;
    const char* tip;
  };
  // Each grid already holds one win point and two portals, which is allowed; the extra code at (6,
  // 6) alone breaks a rule.
  const Case cases[] = {
      {"two win points", 30, "出现错误"},
      {"three portals", 110, "出现错误"},
      {"a kind newer than the catalogue", (kMaxTileTypeValue + 1) * 10, "当前地图包含新道具"},
  };
  StartWithOwnLevels();
  OpenEditor();
  PaintAt(TileType::Spike, 5, 5);
  const TileGrid before = Panel().paintedCells();
  const size_t undoSteps = Panel().UndoCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileGrid grid(kMapWidth, kMapHeight);
    grid(2, 2) = 30;
    grid(3, 3) = 110;
    grid(4, 4) = 110;
    grid(6, 6) = c.second;
    GameTools::CopyString(LevelString(grid));
    PasteAndConfirm();
    EXPECT_EQ(TopTipText(), c.tip);
    ASSERT_TRUE(AnswerTip("Close"));
    Frame();
    EXPECT_TRUE(EditorShown());
    EXPECT_EQ(Panel().paintedCells(), before);
    EXPECT_TRUE(generator->scene->HasCell(5, 5));
    EXPECT_FALSE(generator->scene->HasCell(2, 2)) << "nothing of the paste is painted";
    EXPECT_TRUE(Panel().hasChanged) << "the unsaved spike is still there to save";
    EXPECT_EQ(Panel().UndoCount(), undoSteps) << "a refused paste is no undo step";
  }
  EXPECT_EQ(GameDataManager::creatorLevelDataList[0].mapData->mapTileDatas(2, 2), kEmptyCell);
}

}  // namespace
}  // namespace leapgrid::testing
