// Painting strokes, the shape rules, and undo and redo.
#include <algorithm>
#include <cmath>

#include "app/shared/game_tools.h"
#include "audio/sound_manager.h"
#include "editor/creat_map_panel.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/tilemap/tilemap.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "ui/ui_manager.h"

namespace leapgrid {

// Starts or ends a pointer stroke. The cell under the press is painted right here, so a tap whose
// release follows in the same frame still leaves its mark.
void CreatMapPanel::PaintScene(bool isStart, int pointerId, std::optional<Vector2> pressedAt) {
  if (!isStart) {
    isPainting_ = false;
    return;
  }
  isPainting_ = true;
  pointerId_ = pointerId;
  lastPaintedCell_.reset();
  // The snapshot waits for the first cell actually painted, so a press beside the level adds no
  // undo step.
  strokeRecorded_ = false;
  if (SoundManager* sound = SoundManager::Instance) sound->PlayButtonSound();
  if (!pressedAt) return;
  if (auto cell = CellAtScreen(*pressedAt)) PaintCell(cell->x, cell->y);
}

std::optional<CellPos> CreatMapPanel::CellAtScreen(Vector2 screenPoint) const {
  const Image* image = sceneImage.Get();
  const Camera* camera = levelCamera.Get();
  const Canvas* canvas = image ? image->canvas() : nullptr;
  if (!image || !camera || !canvas) return std::nullopt;
  const Vector3 world = GameTools::RTScreenToWorld(*canvas, screenPoint, *image, nullptr, *camera);
  // Floor, not a bare cast: -0.3 must become -1 and be rejected, while a cast would give 0 and hit
  // the first column.
  const auto x = static_cast<int32_t>(std::floor(world.x));
  const auto y = static_cast<int32_t>(std::floor(world.y));
  if (x < 0 || y < 0 || x >= mapSize.x || y >= mapSize.y) return std::nullopt;
  return CellPos{x, y};
}

void CreatMapPanel::PaintCell(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= mapSize.x || y >= mapSize.y) return;
  const CellPos cell{x, y};
  // Holding still does not repaint, but leaving and coming back does, since only the latest cell
  // is remembered.
  if (lastPaintedCell_ == cell) return;
  if (!strokeRecorded_) {
    BeginEdit();
    strokeRecorded_ = true;
  }
  hasChanged = true;
  lastPaintedCell_ = cell;
  // The button's entry supplies the orientation. The kind comes from selectedType, which a key
  // erase sets to None while the index stays.
  MapTileData brush = selectedIndex >= 0 && selectedIndex < static_cast<int32_t>(buttonTileDataList.size())
                          ? buttonTileDataList[static_cast<size_t>(selectedIndex)]
                          : MapTileData(selectedType, 0);
  brush.tileType = selectedType;

  // Whatever was tracked here is forgotten before the new kind is placed. Ground over the birth
  // point would otherwise leave a stale position, and a portal painted onto a portal would count
  // twice.
  EraseTracked(x, y);
  WriteCell(x, y, kEmptyCell);
  switch (selectedType) {
    case TileType::None:
      RefreshToolButtons();
      return;
    case TileType::BirthPoint:
    case TileType::WinPoint:
    case TileType::Key: {
      CellPos& single = selectedType == TileType::BirthPoint ? birthPositionPos
                        : selectedType == TileType::WinPoint ? winPointPos
                                                             : keyPos;
      if (single.IsSet() && single != cell) WriteCell(single.x, single.y, kEmptyCell);
      single = cell;
      break;
    }
    case TileType::Portal:
      // The newest portal gives way: with (2, 2) and (3, 3) placed, one at (4, 4) removes (3, 3).
      while (static_cast<int32_t>(portalsPos.size()) >= maxPortalsCount && !portalsPos.empty()) {
        const CellPos last = portalsPos.back();
        portalsPos.pop_back();
        WriteCell(last.x, last.y, kEmptyCell);
      }
      portalsPos.push_back(cell);
      break;
    default:
      break;
  }
  WriteCell(x, y, brush.ToSimpleData());
  RefreshToolButtons();
}

void CreatMapPanel::EraseTracked(int32_t x, int32_t y) {
  const CellPos cell{x, y};
  for (CellPos* single : {&birthPositionPos, &winPointPos, &keyPos}) {
    if (*single == cell) *single = kNoCell;
  }
  std::erase(portalsPos, cell);
}

void CreatMapPanel::ResetTracking() {
  birthPositionPos = kNoCell;
  winPointPos = kNoCell;
  keyPos = kNoCell;
  portalsPos.clear();
}

// The loading counterpart of the rules in PaintCell: a surplus point or portal is refused with
// false and nothing is moved, so the caller can report the grid.
bool CreatMapPanel::Track(int32_t x, int32_t y, TileType kind) {
  const CellPos cell{x, y};
  switch (kind) {
    case TileType::BirthPoint:
    case TileType::WinPoint:
    case TileType::Key: {
      CellPos& single = kind == TileType::BirthPoint ? birthPositionPos
                        : kind == TileType::WinPoint ? winPointPos
                                                     : keyPos;
      if (single.IsSet()) return false;
      single = cell;
      return true;
    }
    case TileType::Portal:
      if (static_cast<int32_t>(portalsPos.size()) >= maxPortalsCount) return false;
      portalsPos.push_back(cell);
      return true;
    default:
      return true;
  }
}

// The one place where a single cell changes in both cells_ and the scene, which keeps them in
// step. Tracked points are left to the caller.
void CreatMapPanel::WriteCell(int32_t x, int32_t y, int32_t code) {
  if (!cells_.Contains(x, y)) return;
  cells_(x, y) = code;
  MapGenerator* generator = mapGenerator.Get();
  Tilemap* tilemap = SceneTilemap();
  if (!generator || !tilemap) return;
  if (code == kEmptyCell) {
    generator->Erase(*tilemap, x, y);
  } else {
    MapTileData tile;
    tile.FromSimpleData(code);
    generator->Paint(*tilemap, x, y, tile);
  }
}

EditorSnapshot CreatMapPanel::Snapshot() const {
  return EditorSnapshot{cells_, birthPositionPos, winPointPos, keyPos, portalsPos};
}

void CreatMapPanel::Restore(const EditorSnapshot& state) {
  for (int32_t x = 0; x < cells_.Width(); ++x) {
    for (int32_t y = 0; y < cells_.Height(); ++y) {
      // Rewriting only cells that differ spares the scene objects on all others from being made
      // anew.
      if (state.cells.Contains(x, y) && cells_(x, y) != state.cells(x, y)) WriteCell(x, y, state.cells(x, y));
    }
  }
  birthPositionPos = state.birthPositionPos;
  winPointPos = state.winPointPos;
  keyPos = state.keyPos;
  // The order is restored too, since it decides which portal the next surplus one replaces.
  portalsPos = state.portalsPos;
  // Compared afresh, so undoing back to the saved cells leaves nothing to save.
  RefreshChanged();
  RefreshToolButtons();
}

// Call it before the first change of an edit; the snapshot is the state that undo returns to.
void CreatMapPanel::BeginEdit() { history_.Push(Snapshot()); }

void CreatMapPanel::RefreshChanged() { hasChanged = cells_ != savedCells_; }

void CreatMapPanel::OnUndoButtonClick() {
  // During a pointer stroke the undo step is already recorded. Undoing now would let the rest of
  // the stroke change cells without a step of its own.
  if (isPainting_) return;
  // The present state is handed over so that redo can return to it.
  if (auto state = history_.Undo(Snapshot())) Restore(*state);
}

void CreatMapPanel::OnRedoButtonClick() {
  if (isPainting_) return;
  if (auto state = history_.Redo(Snapshot())) Restore(*state);
}

}  // namespace leapgrid
