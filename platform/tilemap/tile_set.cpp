/*
 * Stores tiles and brushes by id and picks a brush's tile from a neighbour mask.
 */
#include "platform/tilemap/tile_set.h"

#include "platform/core/assert.h"

namespace leapgrid {

uint16_t RuleBrush::Choose(uint8_t mask) const {
  // Corner bits go first for a four-neighbour brush: north plus north-east (3) is matched as north
  // alone (1).
  mask &= seen();
  for (const BrushRule& rule : rules) {
    if (rule.Matches(mask)) return rule.tileId;
  }
  return defaultTileId;
}

void TileSet::AddTile(uint16_t id, TileDefinition tile) {
  LEAPGRID_ASSERT(id != kEmptyTileId, "65535 marks an empty cell and is no tile id");
  tiles_.insert_or_assign(id, std::move(tile));
}

void TileSet::AddBrush(uint16_t id, RuleBrush brush) {
  LEAPGRID_ASSERT(id != 0, "brush id 0 means a plain tile");
  brushes_.insert_or_assign(id, std::move(brush));
}

// Null for an unknown id; otherwise the pointer stays valid while other ids are added.
const TileDefinition* TileSet::FindTile(uint16_t id) const {
  auto it = tiles_.find(id);
  return it == tiles_.end() ? nullptr : &it->second;
}

const RuleBrush* TileSet::FindBrush(uint16_t id) const {
  auto it = brushes_.find(id);
  return it == brushes_.end() ? nullptr : &it->second;
}

}  // namespace leapgrid
