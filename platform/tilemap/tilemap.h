// A grid of tiles on a GameObject: what a level is painted on.
//
// Cell [x, y] counts y upwards. Its centre lies at local position
// ((x + 0.5) * cellSize.x, (y + 0.5) * cellSize.y) of the tilemap's object,
// so with the object at the origin and a cell size of one unit the world
// centre of [x, y] is (x + 0.5, y + 0.5).
//
// Writing, reading and erasing cells change only the cells. A rebuild makes
// the rest follow them, either deferred (RequestRebuild: at the end of this
// frame's updates) or at once (RebuildNow):
//   - the drawn tiles are listed for the renderer, in grid order;
//   - ground cells are merged into the OutlineCollider2D on the tilemap's
//     object, when it has one (the collider takes the object's tag and layer);
//   - the objects placed by the previous rebuild are deactivated and
//     destroyed, and every cell whose tile or brush carries an object template
//     gets a new instance at its centre, turned and mirrored by the cell's
//     flags, as a child of the tilemap, in grid order (rows from the bottom,
//     left to right);
//   - the scene's physics world starts afresh (PhysicsWorld::Recreate), so
//     every build of the same cells steps the same way.
// Clearing the map removes the placed objects and the outline at once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/tilemap/ground_outline.h"
#include "platform/tilemap/tile_data.h"
#include "platform/tilemap/tile_set.h"

namespace leapgrid {

class Tilemap final : public Component {
 public:
  // A tile as the last rebuild drew it.
  struct DrawnTile {
    GridCell cell;
    uint16_t tileId = kEmptyTileId;
    bool flipHorizontal = false;
    bool flipVertical = false;
    bool rot90 = false;
  };

  Tilemap() = default;
  explicit Tilemap(std::shared_ptr<const TileSet> tileSet) : tileSet_(std::move(tileSet)) {}

  const TileSet* tileSet() const { return tileSet_.get(); }
  void SetTileSet(std::shared_ptr<const TileSet> tileSet);
  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 size) { cellSize_ = size; }
  // On by default; off for a tilemap that is not the level (an authoring copy).
  bool freshPhysicsWorldOnRebuild() const { return freshPhysicsWorld_; }
  void SetFreshPhysicsWorldOnRebuild(bool fresh) { freshPhysicsWorld_ = fresh; }

  // Writes a cell; an empty value erases it. With a brush id the tile id is
  // chosen by the brush (a brush missing from the tile set draws the given id).
  void SetCell(int x, int y, const TileData& data);
  // An empty cell reads tile id kEmptyTileId and brush id 0.
  TileData GetCell(int x, int y) const;
  bool HasCell(int x, int y) const { return cells_.count({x, y}) != 0; }
  void EraseCell(int x, int y);
  // Every cell, the placed objects and the outline go; nothing is left pending.
  void ClearAllTiles();
  int cellCount() const { return static_cast<int>(cells_.size()); }

  void RequestRebuild() { rebuildPending_ = true; }
  bool rebuildPending() const { return rebuildPending_; }
  void RebuildNow();
  int rebuildCount() const { return rebuildCount_; }

  Vector3 CellCenterWorld(int x, int y) const;
  GridCell WorldToCell(Vector3 world) const;

  const std::vector<DrawnTile>& drawnTiles() const { return drawn_; }
  // The objects the last rebuild placed, in grid order.
  const std::vector<ObjectHandle>& placedObjects() const { return placed_; }

 protected:
  void LateUpdate() override;

 private:
  struct Cell {
    TileData data;        // as written
    uint16_t drawnTileId; // the brush's choice for brush cells
  };

  void RedrawAround(int x, int y);
  void Redraw(int x, int y, Cell& cell) const;
  void RemovePlacedObjects();
  void SetOutline(std::vector<std::vector<Vector2>> loops);

  std::shared_ptr<const TileSet> tileSet_;
  Vector2 cellSize_{1.0f, 1.0f};
  bool freshPhysicsWorld_ = true;
  std::map<GridCell, Cell> cells_;  // grid order
  std::vector<DrawnTile> drawn_;
  std::vector<ObjectHandle> placed_;
  std::vector<GridCell> groundScratch_;
  bool rebuildPending_ = false;
  int rebuildCount_ = 0;
};

}  // namespace leapgrid
