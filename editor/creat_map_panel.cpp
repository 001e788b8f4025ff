/*
 * Runs the editor's paint bar, tool buttons and show/hide cycle, and hands the edited level over
 * to play. Awake turns the tile catalogue into buttons held in parallel lists, so one index stands
 * for a button, its kind and its brush throughout. Each show drops the tracking and undo history,
 * loads the level and then refreshes the buttons. While shown, Update polls the keys and carries
 * on a stroke that is under way. OnEnable and OnDisable form a pair around the shared isPaint flag
 * and the claim on the keys.
 */
#include "editor/creat_map_panel.h"

#include <fmt/format.h>

#include <memory>

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/tilemap/tilemap.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/image.h"
#include "play/game_control.h"
#include "play/sim/play_assets.h"
#include "ui/panel_ports.h"
#include "ui/translated_tip.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

// A null button or a missing child is skipped, so a button template without this child simply
// shows no marker.
void SetChildActive(Button* button, const char* child, bool active) {
  if (!button) return;
  if (Transform* found = button->transform().Find(child)) found->gameObject().SetActive(active);
}

// Null when the button, its "Icon" child or that child's Image is missing, so callers have to
// check the result.
Image* IconOf(Button* button) {
  if (!button) return nullptr;
  Transform* icon = button->transform().Find("Icon");
  return icon ? icon->gameObject().GetComponent<Image>() : nullptr;
}

// `text` with every "1" (the sample count of the unlock text) replaced by `count`.
std::string ReplaceSampleOne(std::string text, int32_t count) {
  const std::string number = std::to_string(count);
  // The search resumes behind the inserted number because that number may itself hold a 1. With
  // count 10, searching again from the same place would find the 1 of "10" and never end.
  for (size_t at = text.find('1'); at != std::string::npos; at = text.find('1', at + number.size())) {
    text.replace(at, 1, number);
  }
  return text;
}

}  // namespace

CreatorLevelData* CreatMapPanel::creatorLevelData() const {
  auto& list = GameDataManager::creatorLevelDataList;
  // The range is checked while the index is still signed, since a negative one would become a huge
  // size_t. The result points into the list itself, so fetch it again after the list may have
  // changed.
  if (creatorLevelIndex < 0 || creatorLevelIndex >= static_cast<int32_t>(list.size())) return nullptr;
  return &list[static_cast<size_t>(creatorLevelIndex)];
}

void CreatMapPanel::Tip(const char* key) {
  ShowTranslatedTip(key);
}

Tilemap* CreatMapPanel::SceneTilemap() const {
  MapGenerator* generator = mapGenerator.Get();
  return generator ? generator->scene.Get() : nullptr;
}

// Init has to come before the selection: OnItemUiClick ignores an index outside buttonTypes, which
// is empty until Init fills it.
void CreatMapPanel::Awake() {
  SingleInstance<CreatMapPanel>::Awake();
  Init();
  WireButtons();
  OnItemUiClick(selectedIndex);
}

void CreatMapPanel::Init() {
  // A second run would append another set of buttons to the bar and to the lists.
  if (hasInit_) return;
  hasInit_ = true;
  if (GameControl* control = GameControl::Instance) mapGenerator = control->mapGenerator;
  if (MapGenerator* generator = mapGenerator.Get()) mapSize = generator->mapSize;
  tileTypeEnumMax = GameTools::GetEnumMax<TileType>();

  std::vector<TileItem> items;
  if (auto catalogue = engine().resources().Load<TileItemSO>(TileItemSO::kResourceName)) {
    items = catalogue->data;
  } else {
    log::Error("CreatMapPanel: no tile catalogue");
  }
  TileItem eraser;
  eraser.tileType = TileType::None;
  eraser.rotateUnit = 0;
  eraser.paintSprite = kEraserSprite;
  // Pushed last so the eraser ends the bar. It leaves isPaintItem at TileItem's default, which has
  // to be true for the loop below to give it a button.
  items.push_back(eraser);

  for (const TileItem& item : items) {
    // Kinds without a paint button are stored too. None stays out, so the lookups by selectedType
    // find nothing for the eraser and it cannot be rotated.
    if (item.tileType != TileType::None) tileItemDic[item.tileType] = item;
    if (!item.isPaintItem) continue;
    GameObject* object = scene().Instantiate(paintItemPrefab, paintItemRoot.Get());
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button) {
      log::Error(fmt::format("CreatMapPanel: the paint button template \"{}\" has no button", paintItemPrefab));
      continue;
    }
    // Taken from the list and not from a loop counter, because skipped items leave no gap: if the
    // second item is not paintable, the third gets index 1.
    const auto index = static_cast<int32_t>(paintItemButtonList.size());
    object->SetName("PaintItem_" + std::string(item.tileType == TileType::None ? "Eraser" : TileTypeName(item.tileType)));
    if (Image* icon = IconOf(button)) icon->SetSprite(item.paintSprite);
    // These three lists must grow together. OnItemUiClick checks an index against buttonTypes only
    // and then reads paintItemButtonList with it.
    paintItemButtonList.push_back(button);
    buttonTypes.push_back(item.tileType);
    buttonTileDataList.emplace_back(item.tileType, 0);
    // The index is captured by value, as the local is gone by the time of a click.
    BindClick(button, *this, [index](CreatMapPanel& p) { p.OnItemUiClick(index); });
    if (Transform* lock = button->transform().Find("Lock")) {
      if (auto* lockButton = lock->gameObject().GetComponent<Button>()) {
        const TileType kind = item.tileType;
        BindClick(lockButton, *this, [kind](CreatMapPanel& p) { p.OnLock(kind); });
      }
      lock->gameObject().SetActive(false);
    }
    SetChildActive(button, "Selected", false);
  }
}

void CreatMapPanel::WireButtons() {
  BindClick(saveButton, *this, &CreatMapPanel::OnSaveButtonClick);
  BindClick(backButton, *this, &CreatMapPanel::OnBackButtonClick);
  BindClick(rotateButton, *this, &CreatMapPanel::OnRotateButtonClick);
  BindClick(copyButton, *this, &CreatMapPanel::OnCopyButtonClick);
  BindClick(pasteButton, *this, &CreatMapPanel::OnPasteButtonClick);
  BindClick(gridButton, *this, &CreatMapPanel::OnGridButtonClick);
  BindClick(undoButton, *this, &CreatMapPanel::OnUndoButtonClick);
  BindClick(redoButton, *this, &CreatMapPanel::OnRedoButtonClick);
  BindClick(playButton, *this, &CreatMapPanel::OnPlayButtonClick);
}

void CreatMapPanel::OnEnable() {
  // State of the previous level is cleared first, so that SetOrigMap starts with empty tracking
  // and an empty history.
  ResetTracking();
  if (GameControl* control = GameControl::Instance) control->isPaint = true;
  hasChanged = false;
  isPainting_ = false;
  keyCursor_.reset();
  history_.Clear();
  if (Input* input = Input::Of(engine())) input->SetKeysClaimed(true);
  SetOrigMap();
  if (!gameObject().activeSelf()) return;  // the level could not be opened
  // Forgetting the last index makes the next call treat the current button as newly chosen, so its
  // "Selected" mark is set again.
  lastSelectedIndex = -1;
  OnItemUiClick(selectedIndex);
  LockButton();
  RefreshToolButtons();
}

void CreatMapPanel::OnDisable() {
  if (GameControl* control = GameControl::Instance) control->isPaint = false;
  if (Input* input = Input::Of(engine())) input->SetKeysClaimed(false);
  // The panel can be hidden in the middle of a stroke, before a pointer-up has ended it.
  isPainting_ = false;
  if (Image* preview = cursorPreview.Get()) preview->gameObject().SetActive(false);
}

void CreatMapPanel::Update() {
  HandleKeys();
  if (isPainting_) {
    if (Input* input = Input::Of(engine())) {
      // The mouse position is the starting value. A touch stroke replaces it with the position of
      // the finger that began the stroke, so other fingers do not pull the brush away.
      Vector2 at = input->mousePosition();
      if (pointerId_ != kMousePointerId) {
        for (int i = 0; i < input->touchCount(); ++i) {
          if (input->GetTouch(i).fingerId == pointerId_) at = input->GetTouch(i).position;
        }
      }
      // Outside the level there is no cell, so nothing is painted, but the stroke stays open and
      // goes on when the pointer returns.
      if (auto cell = CellAtScreen(at)) PaintCell(cell->x, cell->y);
    }
  }
  RefreshCursorPreview();
}

void CreatMapPanel::OnItemUiClick(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(buttonTypes.size())) return;
  selectedType = buttonTypes[static_cast<size_t>(index)];
  selectedIndex = index;
  // The mark moves only on a change of index. With lastSelectedIndex at -1 there is no earlier
  // button to unmark.
  if (index != lastSelectedIndex) {
    if (lastSelectedIndex >= 0 && lastSelectedIndex < static_cast<int32_t>(paintItemButtonList.size())) {
      SetChildActive(paintItemButtonList[static_cast<size_t>(lastSelectedIndex)].Get(), "Selected", false);
    }
    SetChildActive(paintItemButtonList[static_cast<size_t>(index)].Get(), "Selected", true);
    lastSelectedIndex = index;
  }
  if (Button* rotate = rotateButton.Get()) {
    auto item = tileItemDic.find(selectedType);
    rotate->SetInteractable(item != tileItemDic.end() && item->second.rotateUnit != 0);
  }
}

void CreatMapPanel::LockButton() {
  for (size_t i = 0; i < paintItemButtonList.size(); ++i) {
    SetChildActive(paintItemButtonList[i].Get(), "Lock", IsLocked(buttonTypes[i]));
  }
}

// The second line of the tip shows progress: with 5 levels passed and 12 needed it reads (5/12). A
// kind that is not in the catalogue counts as needing 0.
void CreatMapPanel::OnLock(TileType kind) {
  auto item = tileItemDic.find(kind);
  const int32_t unlock = item == tileItemDic.end() ? 0 : item->second.paintUnLock;
  const int32_t passed = GameControl::Instance ? GameControl::Instance->GetTotalPassedLevelCount() : 0;
  const std::string text = ReplaceSampleOne(GameTools::GetTranslation(kLockTip), unlock);
  if (UiManager* ui = UiManager::Instance) ui->ShowTips(fmt::format("{}\n({}/{})", text, passed, unlock));
}

void CreatMapPanel::OnRotateButtonClick() {
  if (selectedIndex < 0 || selectedIndex >= static_cast<int32_t>(buttonTileDataList.size())) return;
  auto item = tileItemDic.find(selectedType);
  if (item == tileItemDic.end() || item->second.rotateUnit == 0) return;
  // Turns this button's brush and no painted cell. Each button keeps its own turn while others are
  // selected.
  buttonTileDataList[static_cast<size_t>(selectedIndex)].Rotate(item->second.rotateUnit);
  ShowOrientation(selectedIndex);
}

// Has no range check of its own, so the index must already be valid for both lists.
void CreatMapPanel::ShowOrientation(int32_t index) {
  Image* icon = IconOf(paintItemButtonList[static_cast<size_t>(index)].Get());
  if (!icon) return;
  ApplyOrientation(icon->transform(), buttonTileDataList[static_cast<size_t>(index)]);
}

// Both branches set scale and rotation, because one picture passes through both: a birth point
// turned on from angle90 2 would otherwise stay mirrored.
void CreatMapPanel::ApplyOrientation(Transform& picture, const MapTileData& brush) {
  if (brush.tileType == TileType::BirthPoint && brush.angle90 == 2) {
    // A turned birth point faces the other way rather than standing on its head.
    picture.SetLocalScale(Vector3(-1.0f, 1.0f, 1.0f));
    picture.SetLocalRotation(0.0f);
  } else {
    // Turned the way the tilemap turns the painted cell (quarter turns go
    // counter-clockwise), so the button shows what a stroke will paint.
    picture.SetLocalScale(Vector3::one());
    picture.SetLocalRotation(static_cast<float>(brush.Angle()));
  }
}

void CreatMapPanel::OnGridButtonClick() {
  if (GameObject* overlay = grid.Get()) overlay->SetActive(!overlay->activeSelf());
}

// The buttons do not follow history_ by themselves, so this has to run after the history changes.
void CreatMapPanel::RefreshToolButtons() {
  if (Button* undo = undoButton.Get()) undo->SetInteractable(history_.CanUndo());
  if (Button* redo = redoButton.Get()) redo->SetInteractable(history_.CanRedo());
}

void CreatMapPanel::OnPlayButtonClick() {
  // The run plays the saved level; saving on the way needs no tip of its own.
  if (hasChanged && !SaveLevel(false)) return;
  CreatorLevelData* level = creatorLevelData();
  GameControl* control = GameControl::Instance;
  MapGenerator* generator = mapGenerator.Get();
  if (!level || !control || !generator) return;
  // Checked after the save, so an incomplete level is still stored and only its run is refused.
  if (!birthPositionPos.IsSet() || !winPointPos.IsSet()) {
    Tip(kIncompleteTip);
    return;
  }
  // Hiding comes before GameStart so that OnDisable can clear isPaint and give the keys back; the
  // character would otherwise stay inert. The level type and index are also in place by then.
  gameObject().SetActive(false);
  control->levelType = LevelType::Creator;
  generator->mapIndex = creatorLevelIndex;
  if (UiManager* ui = UiManager::Instance) {
    ui->chooseLevelPanel->SetSelectedIndex(creatorLevelIndex);
  }
  control->GameStart();
  if (UiManager* ui = UiManager::Instance) ui->scenePanel->Show();
}

}  // namespace leapgrid
