// Test helper of the browser's tests against the real leapgrid-services: the
// shared installation (ui/installation_fixture.h) and a level to upload.
#pragma once

#include <string>

#include "level/map_data.h"
#include "level/tile_grid.h"
#include "ui/installation_fixture.h"

namespace leapgrid::testing {

// A level its maker clears by running right to the exit, no jump needed.
inline MapData RunRightLevel(const std::string& title) {
  TileGrid grid(kMapWidth, kMapHeight);
  for (int x = 0; x < kMapWidth; ++x) grid(x, 0) = 10;
  grid(1, 1) = 20;
  grid(6, 1) = 30;
  MapData level;
  level.mapTileDatas = grid;
  level.title = title;
  return level;
}

}  // namespace leapgrid::testing
