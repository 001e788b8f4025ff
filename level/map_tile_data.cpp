/*
 * Converts between cell codes, quarter turns and tilemap flags, refreshing the flags whenever a
 * turn is set here.
 */
#include "level/map_tile_data.h"

namespace leapgrid {
namespace {

struct Orientation {
  bool flipHorizontal, flipVertical, rot90;
};

constexpr Orientation kOrientations[4] = {
    {false, false, false},
    {false, false, true},
    {true, true, false},
    {true, true, true},
};

}  // namespace

void MapTileData::SetFlipAndRot() {
  // Other turns have no row in the table, so the flags keep their last values.
  if (angle90 < 0 || angle90 > 3) return;
  const Orientation& o = kOrientations[angle90];
  flipHorizontal = o.flipHorizontal;
  flipVertical = o.flipVertical;
  rot90 = o.rot90;
}

int32_t MapTileData::GetAngle90(bool flipH, bool flipV, bool rot) {
  // Turn 0 needs no test because it is also the fallback.
  for (int32_t turns = 1; turns < 4; ++turns) {
    const Orientation& o = kOrientations[turns];
    if (o.flipHorizontal == flipH && o.flipVertical == flipV && o.rot90 == rot) return turns;
  }
  return 0;
}

void MapTileData::Rotate(int32_t step) {
  const int32_t a = angle90 + step;
  // For example, 2 + 9 = 11 wraps to 3.
  angle90 = a < 4 ? a : a % 4;
  SetFlipAndRot();
}

void MapTileData::FromSimpleData(int32_t data) {
  // 113 gives kind 11 and turn 3.
  tileType = static_cast<TileType>(data / 10);
  angle90 = data % 10;
  SetFlipAndRot();
}

}  // namespace leapgrid
