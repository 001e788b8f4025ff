/*
 * Keeps the painted cells in an ordered map and derives the drawn list, the ground outline and the
 * placed objects from them. A write or erasure at once refreshes the drawn tile ids of the cell
 * and its eight neighbours, so reads are current before a rebuild. RebuildNow uses those stored
 * ids without choosing again, and LateUpdate calls it when a rebuild is pending.
 */
#include "platform/tilemap/tilemap.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/outline_collider_2d.h"
#include "platform/physics/physics_world.h"

namespace leapgrid {
namespace {

// Paired by index with kNeighbourBits, clockwise from north with y upwards; reordering one table
// means reordering the other.
constexpr int kNeighbourOffsets[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
constexpr uint8_t kNeighbourBits[8] = {kNorth, kNorthEast, kEast, kSouthEast, kSouth, kSouthWest, kWest, kNorthWest};

}  // namespace

void Tilemap::SetTileSet(std::shared_ptr<const TileSet> tileSet) {
  tileSet_ = std::move(tileSet);
  // Brush choices depend on the tile set, so they are made again here; the outline and placed
  // objects stay as they are until the next rebuild.
  for (auto& [at, cell] : cells_) Redraw(at.x, at.y, cell);
}

void Tilemap::SetCell(int x, int y, const TileData& data) {
  if (data.empty()) {
    EraseCell(x, y);
    return;
  }
  Cell& cell = cells_[{x, y}];
  cell.data = data;
  // Runs after the data is stored, because the neighbours look this cell up in cells_ and its own
  // drawn id is set here too.
  RedrawAround(x, y);
}

TileData Tilemap::GetCell(int x, int y) const {
  auto it = cells_.find({x, y});
  if (it == cells_.end()) return {};
  TileData d = it->second.data;
  d.tileId = it->second.drawnTileId;
  return d;
}

void Tilemap::EraseCell(int x, int y) {
  if (cells_.erase({x, y}) != 0) RedrawAround(x, y);
}

void Tilemap::ClearAllTiles() {
  cells_.clear();
  drawn_.clear();
  RemovePlacedObjects();
  SetOutline({});
  rebuildPending_ = false;
}

void Tilemap::Redraw(int x, int y, Cell& cell) const {
  // The written id stands for a plain tile, and also when the tile set or the brush is missing.
  cell.drawnTileId = cell.data.tileId;
  if (cell.data.brushId == 0 || !tileSet_) return;
  const RuleBrush* brush = tileSet_->FindBrush(cell.data.brushId);
  if (!brush) return;
  uint8_t mask = 0;
  for (int i = 0; i < 8; ++i) {
    auto it = cells_.find({x + kNeighbourOffsets[i][0], y + kNeighbourOffsets[i][1]});
    // Only the same brush id counts. In a row of three, the middle cell gets kEast (4) plus kWest
    // (64), a mask of 68.
    if (it != cells_.end() && it->second.data.brushId == cell.data.brushId) mask |= kNeighbourBits[i];
  }
  cell.drawnTileId = brush->Choose(mask);
}

void Tilemap::RedrawAround(int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      auto it = cells_.find({x + dx, y + dy});
      if (it != cells_.end()) Redraw(x + dx, y + dy, it->second);
    }
  }
}

void Tilemap::LateUpdate() {
  if (rebuildPending_) RebuildNow();
}

void Tilemap::RemovePlacedObjects() {
  // Deactivated first, so nothing of the old build takes part in a physics
  // step that still runs before the end of the frame.
  for (const ObjectHandle& h : placed_) {
    // A placed object may have been destroyed elsewhere since the last rebuild; its handle then
    // gives null.
    if (GameObject* o = h.Get()) {
      o->SetActive(false);
      scene().Destroy(o);
    }
  }
  placed_.clear();
}

void Tilemap::SetOutline(std::vector<std::vector<Vector2>> loops) {
  auto* outline = GetComponent<OutlineCollider2D>();
  if (!outline) return;
  if (loops.empty() && outline->loops().empty()) return;
  outline->SetLoops(std::move(loops));
}

void Tilemap::RebuildNow() {
  // Cleared before the work, so a request made during it, such as from a placed object's Awake,
  // stays pending.
  rebuildPending_ = false;
  RemovePlacedObjects();
  // Comes after the old objects are deactivated and before the new outline and instances are made,
  // so these are built after the world is fresh.
  if (freshPhysicsWorld_) PhysicsWorld::Of(scene()).Recreate();

  drawn_.clear();
  groundScratch_.clear();
  for (const auto& [at, cell] : cells_) {
    drawn_.push_back({at, cell.drawnTileId, cell.data.flipHorizontal, cell.data.flipVertical, cell.data.rot90});
    const TileDefinition* tile = tileSet_ ? tileSet_->FindTile(cell.drawnTileId) : nullptr;
    if (tile && tile->ground) groundScratch_.push_back(at);
  }
  SetOutline(GroundOutlines(groundScratch_, cellSize_));

  if (tileSet_) {
    Transform& parent = transform();
    GameObject* staging = nullptr;
    for (const auto& [at, cell] : cells_) {
      const RuleBrush* brush = cell.data.brushId != 0 ? tileSet_->FindBrush(cell.data.brushId) : nullptr;
      const TileDefinition* tile = tileSet_->FindTile(cell.drawnTileId);
      // A brush's template wins over the drawn tile's; with neither, the cell places nothing.
      const std::string* name = brush && !brush->objectTemplate.empty() ? &brush->objectTemplate
                                : tile && !tile->objectTemplate.empty() ? &tile->objectTemplate
                                                                        : nullptr;
      if (!name) continue;
      CellOrientation turn = OrientationOf(cell.data);
      Vector3 at3 = CellCenterWorld(at.x, at.y);
      float rotation = parent.rotation() + turn.rotation;
      GameObject* o;
      if (turn.scale == Vector2{1.0f, 1.0f}) {
        o = scene().Instantiate(*name, at3, rotation, &parent);
      } else {
        // A mirrored instance is made under an inactive holder, so that it
        // wakes already mirrored when it moves under the tilemap.
        if (!staging) {
          staging = &scene().CreateGameObject("Tilemap staging");
          staging->SetActive(false);
        }
        o = scene().Instantiate(*name, at3, rotation, &staging->transform());
        if (o) {
          Vector3 s = o->transform().localScale();
          // Multiplied rather than assigned, to keep the template's own scale: (2, 2) flipped
          // horizontally becomes (-2, 2).
          o->transform().SetLocalScale({s.x * turn.scale.x, s.y * turn.scale.y, s.z});
          o->transform().SetParent(&parent, true);
        }
      }
      if (o) placed_.push_back(o->handle());  // an unknown template is logged by the scene
    }
    // Destroyed only after the loop, once the mirrored instances have moved out from under it.
    if (staging) scene().Destroy(staging);
  }
  ++rebuildCount_;
}

Vector3 Tilemap::CellCenterWorld(int x, int y) const {
  Vector3 local{(static_cast<float>(x) + 0.5f) * cellSize_.x, (static_cast<float>(y) + 0.5f) * cellSize_.y, 0.0f};
  return transform().TransformPoint(local);
}

GridCell Tilemap::WorldToCell(Vector3 world) const {
  Vector3 local = transform().InverseTransformPoint(world);
  // Floor, not a plain cast, keeps negative positions in the right cell: with a cell size of 1, x
  // = -0.2 is cell -1, where truncation would give 0.
  return {static_cast<int>(std::floor(local.x / cellSize_.x)), static_cast<int>(std::floor(local.y / cellSize_.y))};
}

}  // namespace leapgrid
