// CreatMapPanel: the level editor, where the player paints one of their own
// levels on the scene tilemap that play uses.
//
// The panel shows a paint bar (one button per paintable kind of the tile
// catalogue, plus the eraser), the tool buttons (back, save, copy, paste,
// grid, rotate, undo, redo, test-play) and, through `sceneImage`, the level
// itself. Pressing on the level and dragging paints the selected kind into
// every cell the pointer enters, once per entry. The panel keeps the shape
// rules of a level: one birth point, one win point and one key (painting
// another moves it) and at most two portals (a third replaces the one placed
// last).
//
// While the panel shows, game control's isPaint keeps the character and the
// ghosts inert. Every edit can be undone and redone; keys and a gamepad work
// too (see creat_map_panel_keys.cpp for the map of shortcuts).
//
// The browser sets creatorLevelIndex before it shows the panel. The panel is
// built inactive; its creation step (the first show) builds the paint bar.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/creator_level_data.h"
#include "editor/edit_history.h"
#include "level/map_tile_data.h"
#include "level/tile_item.h"
#include "level/tile_type.h"
#include "platform/base/vector.h"
#include "platform/core/handle.h"
#include "platform/core/single_instance.h"
#include "platform/core/transform.h"
#include "play/sim/map_generator.h"

namespace leapgrid {

class BaseEventData;
class Button;
class Camera;
class Image;
class MapData;
class Tilemap;

class CreatMapPanel : public SingleInstance<CreatMapPanel> {
 public:
  // Tips, looked up in the translation table before display.
  static constexpr const char* kLockTip = "需要通关1关卡解锁当前道具";
  static constexpr const char* kShapeErrorTip = "出现错误";
  static constexpr const char* kSaveFailedTip = "保存失败";
  static constexpr const char* kSavedTip = "保存成功";
  static constexpr const char* kSaveQuestion = "是否保存";
  static constexpr const char* kCopiedTip = "已复制关卡数据到剪切板";
  static constexpr const char* kCopyFailedTip = "复制关卡数据失败";
  static constexpr const char* kEmptyClipboardTip = "剪切板没有数据";
  static constexpr const char* kPasteQuestion = "粘贴关卡数据将覆盖当前编辑内容，是否继续";
  static constexpr const char* kBadPasteTip = "关卡数据错误";
  // Test-play needs both points, as the browser's play button does.
  static constexpr const char* kIncompleteTip = "未完成地图需包括角色和出口";
  // Object template of a paint button: an Image button with the children
  // "Selected" (an image) and "Lock" (a button over it).
  static constexpr const char* kPaintItemPrefab = "PaintItemUi";
  // The eraser ends the paint bar: a button of kind None.
  static constexpr const char* kEraserSprite = "Erase";

  // --- Scene references -------------------------------------------------------

  Handle<Transform> paintItemRoot;
  std::string paintItemPrefab = kPaintItemPrefab;
  // Grid overlay, shown and hidden by the grid button.
  ObjectHandle grid;
  Handle<Button> rotateButton;
  Handle<Button> backButton;
  Handle<Button> saveButton;
  Handle<Button> copyButton;
  Handle<Button> pasteButton;
  Handle<Button> gridButton;
  Handle<Button> undoButton;
  Handle<Button> redoButton;
  Handle<Button> playButton;
  // The paint area over the level camera's picture; its pivot is its
  // lower-left corner (the screen-to-world mapping measures from there).
  Handle<Image> sceneImage;
  // The camera whose picture the scene image shows.
  Handle<Camera> levelCamera;
  // One cell over the paint area showing what a paint there would place.
  Handle<Image> cursorPreview;

  // --- State ----------------------------------------------------------------------

  std::vector<Handle<Button>> paintItemButtonList;
  std::vector<TileType> buttonTypes;
  // Each paint button's brush: its kind and the turn the rotate button set.
  std::vector<MapTileData> buttonTileDataList;
  TileType selectedType = TileType::Ground;
  int32_t selectedIndex = 0;
  int32_t lastSelectedIndex = -1;
  GridSize mapSize;
  Handle<MapGenerator> mapGenerator;
  // The own level being edited: its index in the save store's list.
  static inline int32_t creatorLevelIndex = 0;
  CellPos birthPositionPos;
  CellPos winPointPos;
  CellPos keyPos;
  std::vector<CellPos> portalsPos;
  int32_t maxPortalsCount = 2;
  // The painted map differs from the saved level.
  bool hasChanged = false;
  int32_t tileTypeEnumMax = kMaxTileTypeValue;
  std::map<TileType, TileItem> tileItemDic;

  // The own level at creatorLevelIndex, or null when there is none.
  CreatorLevelData* creatorLevelData() const;

  // --- Buttons ----------------------------------------------------------------------

  void OnItemUiClick(int32_t index);
  void OnLock(TileType kind);
  void OnRotateButtonClick();
  void OnSaveButtonClick();
  void OnBackButtonClick();
  void OnCopyButtonClick();
  void OnPasteButtonClick();
  void OnGridButtonClick();
  void OnUndoButtonClick();
  void OnRedoButtonClick();
  // Saves changes, then plays the level as an own level; back or a win
  // returns to the browser.
  void OnPlayButtonClick();

  // --- Painting -----------------------------------------------------------------------

  // Pointer down (true) starts a stroke and paints the cell pressed at
  // once (a tap may end within the frame); pointer up (false) ends it.
  void PaintScene(bool isStart, int pointerId = -1, std::optional<Vector2> pressedAt = std::nullopt);
  bool isPainting() const { return isPainting_; }
  // One step of the paint routine at a cell; what a stroke does per frame.
  void PaintCell(int32_t x, int32_t y);
  // The cell under a screen point, or none outside the level.
  std::optional<CellPos> CellAtScreen(Vector2 screenPoint) const;
  // The cell the keyboard and gamepad cursor is on, once either moved it.
  std::optional<CellPos> keyCursor() const { return keyCursor_; }

  // Loads the own level into the scene, or starts a new one.
  void SetOrigMap();
  // Paints a pasted level over the edited one (one undo step). A paste holding
  // a kind newer than the catalogue or breaking the shape rules is refused
  // with its tip and leaves the edited level as it was.
  void SetPasteMap(const MapData& pasteMapData);
  // Hides the editor, shows the browser and clears the scene map.
  void Close();

  // --- Undo --------------------------------------------------------------------------

  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }
  size_t UndoCount() const { return history_.UndoCount(); }
  // The painted grid as the editor wrote it to the tilemap.
  const TileGrid& paintedCells() const { return cells_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Init();
  void WireButtons();
  void LockButton();
  void ShowOrientation(int32_t index);
  void RefreshToolButtons();
  // Shows a translated tip.
  static void Tip(const char* key);

  // Writes one cell to the tilemap and the painted grid; kEmptyCell erases.
  void WriteCell(int32_t x, int32_t y, int32_t code);
  // Erase of the paint step: forgets a tracked point or portal at the cell.
  void EraseTracked(int32_t x, int32_t y);
  void ResetTracking();
  // Tracks a loaded or pasted cell; false breaks the shape rules.
  bool Track(int32_t x, int32_t y, TileType kind);
  // Paints a whole grid as loaded or pasted. Returns false after the
  // unknown-kind tip or the shape-error tip (`stopAtShapeError`: at once).
  bool LoadGrid(const TileGrid& source, bool stopAtShapeError);
  // The tip key of what keeps `pasted` from being painted, or null.
  const char* PasteProblem(const TileGrid& pasted) const;
  void EmptyScene();

  EditorSnapshot Snapshot() const;
  void Restore(const EditorSnapshot& state);
  // Records the state before an edit once per stroke.
  void BeginEdit();
  // hasChanged after undo and redo: the painted grid differs from the saved one.
  void RefreshChanged();
  // False, after the failure tip, when the tilemap could not be read.
  bool SaveLevel(bool showTip);

  enum class KeyStroke { None, Paint, Erase };
  void HandleKeys();
  // Selects a paint button by shortcut; a locked kind shows its lock tip.
  void SelectButton(int32_t index);
  void SelectRelative(int32_t step);
  void MoveKeyCursor(int32_t dx, int32_t dy);
  void KeyStrokeAt(CellPos cell);
  void RefreshCursorPreview();
  bool IsLocked(TileType kind) const;
  // Turns or mirrors a picture the way a cell painted with `brush` shows.
  static void ApplyOrientation(Transform& picture, const MapTileData& brush);
  Tilemap* SceneTilemap() const;

  bool hasInit_ = false;
  bool isPainting_ = false;
  int pointerId_ = -1;
  std::optional<CellPos> lastPaintedCell_;
  bool strokeRecorded_ = false;
  std::optional<CellPos> keyCursor_;
  KeyStroke keyStroke_ = KeyStroke::None;
  TileGrid cells_{kMapWidth, kMapHeight};
  TileGrid savedCells_{kMapWidth, kMapHeight};
  EditHistory history_;
};

}  // namespace leapgrid
