/*
 * Converts a cell to and from one 64-bit integer and turns its flags into a rotation and scale.
 */
#include "platform/tilemap/tile_data.h"

namespace leapgrid {

uint64_t TileData::Pack() const {
  // Widened before shifting, since bool and uint16_t promote only to int, too narrow for bits 32
  // to 34.
  return static_cast<uint64_t>(tileId) | (static_cast<uint64_t>(brushId) << 16) |
         (static_cast<uint64_t>(flipHorizontal) << 32) | (static_cast<uint64_t>(flipVertical) << 33) |
         (static_cast<uint64_t>(rot90) << 34);
}

TileData TileData::Unpack(uint64_t packed) {
  TileData d;
  d.tileId = static_cast<uint16_t>(packed & 0xFFFFu);
  d.brushId = static_cast<uint16_t>((packed >> 16) & 0xFFFFu);
  d.flipHorizontal = ((packed >> 32) & 1u) != 0;
  d.flipVertical = ((packed >> 33) & 1u) != 0;
  d.rot90 = ((packed >> 34) & 1u) != 0;
  return d;
}

CellOrientation OrientationOf(const TileData& cell) {
  CellOrientation o;
  if (cell.rot90) o.rotation += 90.0f;
  // Both flips become a half turn and leave the scale positive; with rot90 as well, the rotation
  // is 270.
  if (cell.flipHorizontal && cell.flipVertical) {
    o.rotation += 180.0f;
  } else if (cell.flipHorizontal) {
    o.scale.x = -1.0f;
  } else if (cell.flipVertical) {
    o.scale.y = -1.0f;
  }
  return o;
}

}  // namespace leapgrid
