// The catalogue entry of one tile kind: how the tilemap draws it and how the
// editor offers it.
#pragma once

#include <cstdint>
#include <string>

#include "level/json_fields.h"
#include "level/tile_type.h"

namespace leapgrid {

class TileItem {
 public:
  TileType tileType = TileType::None;
  int32_t id = 0;        // a tilemap brush id when isBrush, else a tile id
  bool isBrush = false;  // drawn by a brush rather than by a single tile
  int32_t rotateUnit = 1;  // quarter turns per press of the rotate button; 0: cannot turn
  std::string paintSprite;  // name of the editor's icon image
  bool isPaintItem = true;  // offered in the editor's paint bar
  int32_t paintUnLock = 0;  // passed levels needed before the editor unlocks it

  int32_t BrushId() const { return isBrush ? id : 0; }
  int32_t TileId() const { return isBrush ? 0 : id; }

  bool operator==(const TileItem&) const = default;
};

// JSON by field name; "tileType" is the kind's number (its name is read too).
LEAPGRID_JSON_FIELDS(TileItem, "a tile catalogue entry", tileType, id, isBrush, rotateUnit, paintSprite, isPaintItem,
                     paintUnLock)

}  // namespace leapgrid
