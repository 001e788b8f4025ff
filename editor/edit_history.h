// EditHistory: the editor's undo and redo steps.
//
// Each step is the whole painted state before one edit (a stroke, a paste, a
// cursor paint): the grid of cell codes and where the single birth point, win
// point and key and the portals are, with the portals in placing order (the
// order decides which portal a third one replaces). A 16 by 16 state is about
// a kilobyte, so whole states are simpler and safer than cell diffs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "level/tile_grid.h"

namespace leapgrid {

// A cell of the level grid; (-100, -100) is "not set".
struct CellPos {
  int32_t x = -100;
  int32_t y = -100;

  bool IsSet() const { return x != -100 || y != -100; }
  bool operator==(const CellPos&) const = default;
};

inline constexpr CellPos kNoCell{};

struct EditorSnapshot {
  TileGrid cells;
  CellPos birthPositionPos;
  CellPos winPointPos;
  CellPos keyPos;
  std::vector<CellPos> portalsPos;

  bool operator==(const EditorSnapshot&) const = default;
};

class EditHistory {
 public:
  static constexpr size_t kDefaultMaxSteps = 200;

  explicit EditHistory(size_t maxSteps = kDefaultMaxSteps) : maxSteps_(maxSteps) {}

  void Clear();
  // Records the state before an edit and forgets every redo step. The oldest
  // step goes when more than maxSteps are held.
  void Push(EditorSnapshot before);
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  size_t UndoCount() const { return undo_.size(); }

  // The state to go back to, or none; `current` becomes the redo step.
  std::optional<EditorSnapshot> Undo(EditorSnapshot current);
  // The state to go forward to, or none; `current` becomes an undo step again.
  std::optional<EditorSnapshot> Redo(EditorSnapshot current);

 private:
  size_t maxSteps_;
  std::deque<EditorSnapshot> undo_;
  std::deque<EditorSnapshot> redo_;
};

}  // namespace leapgrid
