// One grid cell in decoded form: a tile kind and its number of quarter turns.
//
// A cell code (the number stored in a grid) is tileType * 10 + angle90; -1 is an
// empty cell and is never decoded. The three tilemap flags are derived from
// angle90 by the orientation table below, which is the only place that maps a
// turn to flags and back:
//
//   angle90  flipHorizontal  flipVertical  rot90
//      0         false          false      false   no turn
//      1         false          false      true    one quarter turn
//      2         true           true       false   half turn
//      3         true           true       true    three quarter turns
#pragma once

#include <cstdint>

#include "level/tile_type.h"

namespace leapgrid {

inline constexpr int32_t kEmptyCell = -1;

class MapTileData {
 public:
  MapTileData() = default;
  MapTileData(TileType type, int32_t turns) : tileType(type), angle90(turns) { SetFlipAndRot(); }

  TileType tileType = TileType::None;
  int32_t angle90 = 0;
  // Derived from angle90; the accessors below re-derive before reading.
  bool flipHorizontal = false;
  bool flipVertical = false;
  bool rot90 = false;

  int32_t Angle() const { return angle90 * 90; }  // degrees
  bool FlipHorizontal() { SetFlipAndRot(); return flipHorizontal; }
  bool FlipVertical() { SetFlipAndRot(); return flipVertical; }
  bool Rot90() { SetFlipAndRot(); return rot90; }

  // Sets the flags from the table when angle90 is 0 to 3; any other value leaves
  // them as they are.
  void SetFlipAndRot();
  // The inverse of the table. Flag sets the table does not produce (none, or a
  // single flip with or without rot90) give 0.
  static int32_t GetAngle90(bool flipHorizontal, bool flipVertical, bool rot90);
  // Adds step quarter turns, wrapping at 4. Callers pass a non-negative step
  // (the kind's rotate unit).
  void Rotate(int32_t step);

  int32_t ToSimpleData() const { return static_cast<int32_t>(tileType) * 10 + angle90; }
  // Splits a cell code with truncating division; the kind is not checked here
  // (readers compare it with kMaxTileType).
  void FromSimpleData(int32_t data);

  bool operator==(const MapTileData& other) const {
    return tileType == other.tileType && angle90 == other.angle90;
  }
};

}  // namespace leapgrid
