// One cell of a tilemap as the game reads and writes it.
//
// A cell holds a tile id (kEmptyTileId when the cell is empty), a brush id (0
// when the cell was set with a plain tile) and three orientation flags. A
// brush lets the tilemap choose the drawn tile from the neighbours; reading a
// brush cell gives the brush id and the tile it now draws.
#pragma once

#include <cstdint>

#include "platform/base/vector.h"

namespace leapgrid {

inline constexpr uint16_t kEmptyTileId = 0xFFFF;

struct TileData {
  uint16_t tileId = kEmptyTileId;
  uint16_t brushId = 0;
  bool flipHorizontal = false;
  bool flipVertical = false;
  bool rot90 = false;

  // Neither a tile nor a brush: writing it erases the cell.
  bool empty() const { return tileId == kEmptyTileId && brushId == 0; }

  // One integer for the whole cell: tile id in bits 0-15, brush id in bits
  // 16-31, then flipHorizontal, flipVertical and rot90 in bits 32, 33, 34.
  uint64_t Pack() const;
  static TileData Unpack(uint64_t packed);

  bool operator==(const TileData&) const = default;
};

// What the flags do to an object placed at the cell: a quarter turn for rot90;
// both flips together are a half turn; a single flip mirrors that axis.
struct CellOrientation {
  float rotation = 0.0f;  // degrees, counter-clockwise
  Vector2 scale{1.0f, 1.0f};
};
CellOrientation OrientationOf(const TileData& cell);

}  // namespace leapgrid
