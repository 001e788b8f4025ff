// Level string encode and decode rates for a full 16 by 16 level.
#include <benchmark/benchmark.h>

#include <string>

#include "level/compress_string.h"
#include "level/grid_text.h"
#include "level/map_data.h"
#include "platform/base/random.h"

namespace leapgrid {
namespace {

// A busy level: ground along the bottom and a scatter of every kind and turn,
// so the text compresses like a real one rather than a blank grid.
TileGrid BusyLevel() {
  Random::InitState(7);
  TileGrid grid(kMapWidth, kMapHeight);
  for (int32_t y = 0; y < kMapHeight; ++y) {
    for (int32_t x = 0; x < kMapWidth; ++x) {
      if (y == 0) {
        grid(x, y) = 10;
      } else if (Random::Range(0, 3) == 0) {
        grid(x, y) = Random::Range(1, kMaxTileTypeValue + 1) * 10 + Random::Range(0, 4);
      }
    }
  }
  return grid;
}

void BM_EncodeLevelString(benchmark::State& state) {
  MapData level;
  level.mapTileDatas = BusyLevel();
  for (auto _ : state) {
    std::string levelString = CompressString::GetStringByDataset(level.MapTildDatasToStr());
    benchmark::DoNotOptimize(levelString);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeLevelString);

void BM_DecodeLevelString(benchmark::State& state) {
  const std::string levelString = CompressString::GetStringByDataset(WriteGridText(BusyLevel()));
  MapData level;
  for (auto _ : state) {
    level.MapTildDatasFromStr(CompressString::GetDatasetByString(levelString, UnpackLimit::kLevelGrid));
    benchmark::DoNotOptimize(level.mapTileDatas);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeLevelString);

void BM_NetLevelDataRoundTrip(benchmark::State& state) {
  MapData level;
  level.mapTileDatas = BusyLevel();
  level.mapRecord->tick = {35, 35, 120, 300, 301, 480};
  MapData target;
  for (auto _ : state) {
    target.NetLevelDataToMapData(level.MapDataToNetLevelData());
    benchmark::DoNotOptimize(target.mapTileDatas);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NetLevelDataRoundTrip);

}  // namespace
}  // namespace leapgrid
