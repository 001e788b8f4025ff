// Keyboard and gamepad: shortcuts, the cell cursor and the cursor preview.
//
//   Ctrl+Z / pad Back        undo          Ctrl+Y, Ctrl+Shift+Z / pad Start  redo
//   Ctrl+S  save             Ctrl+C  copy  Ctrl+V  paste                     Escape  back
//   1 ... 9, 0               paint buttons 1 to 10
//   Q / E, pad shoulders     previous / next paint button
//   X                        the eraser
//   R / pad X                rotate        G / pad Y  grid
//   arrows / pad D-pad       move the cell cursor
//   Return, Space / pad A    paint at the cursor (held: every cell the cursor enters)
//   Delete, Backspace / pad B  erase at the cursor (held: the same)
#include <algorithm>
#include <array>
#include <initializer_list>

#include "editor/creat_map_panel.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "play/game_control.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

bool AnyDown(const Input& input, std::initializer_list<KeyCode> keys) {
  for (KeyCode key : keys) {
    if (input.GetKeyDown(key)) return true;
  }
  return false;
}

bool AnyHeld(const Input& input, std::initializer_list<KeyCode> keys) {
  for (KeyCode key : keys) {
    if (input.GetKey(key)) return true;
  }
  return false;
}

// The position is the button index: Alpha4 stands at 3 and selects the fourth button, and Alpha0
// comes last for the tenth.
constexpr std::array kNumberKeys{KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                                 KeyCode::Alpha5, KeyCode::Alpha6, KeyCode::Alpha7, KeyCode::Alpha8,
                                 KeyCode::Alpha9, KeyCode::Alpha0};

}  // namespace

// Turns one frame's key state into calls of the same handlers the tool buttons use. The order
// matters: dialogs first, then Ctrl shortcuts, selection, cursor moves, and last the start and end
// of a key stroke.
void CreatMapPanel::HandleKeys() {
  Input* input = Input::Of(engine());
  if (!input) return;
  // A tip or dialog on screen owns the keys.
  if (UiManager* ui = UiManager::Instance; ui && ui->IsStopTouch()) return;
  const Input& in = *input;
  const bool ctrl = AnyHeld(in, {KeyCode::LeftControl, KeyCode::RightControl});
  const bool shift = AnyHeld(in, {KeyCode::LeftShift, KeyCode::RightShift});

  // Returning at the end of this branch keeps Ctrl combinations from acting as plain keys, so
  // Ctrl+R does not rotate the brush.
  if (ctrl) {
    if (in.GetKeyDown(KeyCode::Z)) shift ? OnRedoButtonClick() : OnUndoButtonClick();
    if (in.GetKeyDown(KeyCode::Y)) OnRedoButtonClick();
    if (in.GetKeyDown(KeyCode::S)) OnSaveButtonClick();
    if (in.GetKeyDown(KeyCode::C)) OnCopyButtonClick();
    if (in.GetKeyDown(KeyCode::V)) OnPasteButtonClick();
    return;
  }
  if (in.GetKeyDown(KeyCode::GamepadBack)) OnUndoButtonClick();
  if (in.GetKeyDown(KeyCode::GamepadStart)) OnRedoButtonClick();
  // Going back may close the panel, so no later key of this frame may select or paint in it.
  if (in.GetKeyDown(KeyCode::Escape)) {
    OnBackButtonClick();
    return;
  }
  // There may be fewer buttons than number keys; SelectButton ignores an index past the end.
  for (size_t i = 0; i < kNumberKeys.size(); ++i) {
    if (in.GetKeyDown(kNumberKeys[i])) SelectButton(static_cast<int32_t>(i));
  }
  if (AnyDown(in, {KeyCode::Q, KeyCode::GamepadLeftShoulder})) SelectRelative(-1);
  if (AnyDown(in, {KeyCode::E, KeyCode::GamepadRightShoulder})) SelectRelative(1);
  // The eraser is the last button. With no buttons this yields -1, which SelectButton refuses.
  if (in.GetKeyDown(KeyCode::X)) SelectButton(static_cast<int32_t>(buttonTypes.size()) - 1);
  if (AnyDown(in, {KeyCode::R, KeyCode::GamepadX})) OnRotateButtonClick();
  if (AnyDown(in, {KeyCode::G, KeyCode::GamepadY})) OnGridButtonClick();

  // Moves come before the paint keys, so an arrow and Return pressed in the same frame start the
  // stroke in the cell just entered. If a stroke is already running, each move paints the new
  // cell.
  if (AnyDown(in, {KeyCode::LeftArrow, KeyCode::GamepadLeft})) MoveKeyCursor(-1, 0);
  if (AnyDown(in, {KeyCode::RightArrow, KeyCode::GamepadRight})) MoveKeyCursor(1, 0);
  if (AnyDown(in, {KeyCode::UpArrow, KeyCode::GamepadUp})) MoveKeyCursor(0, 1);
  if (AnyDown(in, {KeyCode::DownArrow, KeyCode::GamepadDown})) MoveKeyCursor(0, -1);

  const bool paintDown = AnyDown(in, {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space, KeyCode::GamepadA});
  const bool eraseDown = AnyDown(in, {KeyCode::Delete, KeyCode::Backspace, KeyCode::GamepadB});
  // A press starts a new stroke. Forgetting the last cell lets the same cell be painted again, and
  // clearing strokeRecorded_ makes the first painted cell push one undo step for the whole hold.
  // If both kinds of key go down together, painting wins.
  if (paintDown || eraseDown) {
    if (!keyCursor_) keyCursor_ = CellPos{mapSize.x / 2, mapSize.y / 2};
    keyStroke_ = paintDown ? KeyStroke::Paint : KeyStroke::Erase;
    lastPaintedCell_.reset();
    strokeRecorded_ = false;
    KeyStrokeAt(*keyCursor_);
  }
  const bool paintHeld = AnyHeld(in, {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space, KeyCode::GamepadA});
  const bool eraseHeld = AnyHeld(in, {KeyCode::Delete, KeyCode::Backspace, KeyCode::GamepadB});
  // A stroke ends only with the keys of its own kind; holding Delete does not keep a paint stroke
  // alive.
  if ((keyStroke_ == KeyStroke::Paint && !paintHeld) || (keyStroke_ == KeyStroke::Erase && !eraseHeld)) {
    keyStroke_ = KeyStroke::None;
  }
}

// Choosing a locked kind shows how to unlock it and keeps the current selection.
void CreatMapPanel::SelectButton(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(buttonTypes.size())) return;
  if (IsLocked(buttonTypes[static_cast<size_t>(index)])) {
    OnLock(buttonTypes[static_cast<size_t>(index)]);
    return;
  }
  OnItemUiClick(index);
}

void CreatMapPanel::SelectRelative(int32_t step) {
  const auto count = static_cast<int32_t>(buttonTypes.size());
  if (count == 0) return;
  // Skips locked kinds; the eraser is never locked, so the walk ends.
  int32_t index = selectedIndex;
  // The count limits the walk to one full round.
  for (int32_t tries = 0; tries < count; ++tries) {
    // The remainder keeps the sign in C++, hence the added count: from 0 with step -1 and 12
    // buttons, -1 % 12 is -1, and (-1 + 12) % 12 is 11.
    index = ((index + step) % count + count) % count;
    if (!IsLocked(buttonTypes[static_cast<size_t>(index)])) break;
  }
  OnItemUiClick(index);
}

// The first move only places the cursor in the middle, (8, 8) on a 16 by 16 map, and ignores the
// direction. Later ones stop at the border; during a stroke that calls KeyStrokeAt on the same
// cell again, which PaintCell skips.
void CreatMapPanel::MoveKeyCursor(int32_t dx, int32_t dy) {
  if (!keyCursor_) {
    keyCursor_ = CellPos{mapSize.x / 2, mapSize.y / 2};
  } else {
    keyCursor_->x = std::clamp(keyCursor_->x + dx, 0, mapSize.x - 1);
    keyCursor_->y = std::clamp(keyCursor_->y + dy, 0, mapSize.y - 1);
  }
  if (keyStroke_ != KeyStroke::None) KeyStrokeAt(*keyCursor_);
}

void CreatMapPanel::KeyStrokeAt(CellPos cell) {
  if (keyStroke_ == KeyStroke::Erase) {
    // PaintCell erases when the selected kind is None, so the kind is swapped for this one call
    // and put back. The player keeps the brush after erasing.
    const TileType kept = selectedType;
    selectedType = TileType::None;
    PaintCell(cell.x, cell.y);
    selectedType = kept;
  } else {
    PaintCell(cell.x, cell.y);
  }
}

// Lays the preview over one cell of the level picture. Once the key cursor exists it takes
// precedence over the pointer; without either on the level the preview is hidden.
void CreatMapPanel::RefreshCursorPreview() {
  Image* preview = cursorPreview.Get();
  Image* area = sceneImage.Get();
  Camera* camera = levelCamera.Get();
  if (!preview || !area || !camera) return;
  std::optional<CellPos> cell = keyCursor_;
  if (!cell) {
    if (Input* input = Input::Of(engine())) cell = CellAtScreen(input->mousePosition());
  }
  preview->gameObject().SetActive(cell.has_value());
  if (!cell) return;

  RectTransform* areaRect = area->rectTransform();
  RectTransform* rect = preview->rectTransform();
  if (!areaRect || !rect) return;
  const Vector2 size{areaRect->rect().width, areaRect->rect().height};
  // The cell's two opposite corners as fractions of the picture. With low.x 0.25, high.x 0.3125
  // and a picture 800 wide, the preview is 50 wide and centred at 225.
  const Vector3 low = camera->WorldToViewportPoint(Vector3(static_cast<float>(cell->x), static_cast<float>(cell->y), 0));
  const Vector3 high =
      camera->WorldToViewportPoint(Vector3(static_cast<float>(cell->x + 1), static_cast<float>(cell->y + 1), 0));
  // Both anchors sit in the lower left corner, so the position counts from there and the size
  // delta is the full size.
  rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta({(high.x - low.x) * size.x, (high.y - low.y) * size.y});
  rect->SetAnchoredPosition({(low.x + high.x) * 0.5f * size.x, (low.y + high.y) * 0.5f * size.y});

  // A key erase leaves the selected kind unchanged between calls, so the stroke has to be asked
  // too.
  const bool erasing = keyStroke_ == KeyStroke::Erase || selectedType == TileType::None;
  auto item = tileItemDic.find(selectedType);
  preview->SetSprite(erasing || item == tileItemDic.end() ? kEraserSprite : item->second.paintSprite);
  // The eraser keeps this default brush and so does not take over the turn of the selected button.
  MapTileData brush;
  if (!erasing && selectedIndex >= 0 && selectedIndex < static_cast<int32_t>(buttonTileDataList.size())) {
    brush = buttonTileDataList[static_cast<size_t>(selectedIndex)];
  }
  ApplyOrientation(preview->transform(), brush);
}

// A kind without an item is never locked. Otherwise the passed levels must reach paintUnLock: with
// 5 required, 4 is locked and 5 is open. Without a GameControl the count is 0.
bool CreatMapPanel::IsLocked(TileType kind) const {
  auto item = tileItemDic.find(kind);
  if (item == tileItemDic.end()) return false;
  const int32_t passed = GameControl::Instance ? GameControl::Instance->GetTotalPassedLevelCount() : 0;
  return passed < item->second.paintUnLock;
}

}  // namespace leapgrid
