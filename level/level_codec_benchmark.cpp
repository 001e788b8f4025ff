// Level string encode and decode rates for a full 16 by 16 level, and the
// decode rate of the game's own test levels, which
// level/level_decode_python_baseline.py times in Python for comparison.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level/compress_string.h"
#include "level/grid_text.h"
#include "level/map_data.h"
#include "platform/base/random.h"
#include "platform/services/content_root.h"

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

// The level strings of content/levels/test, in file name order.
std::vector<std::string> ContentLevelStrings() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(ContentPath("levels/test"))) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> strings;
  for (const auto& file : files) {
    strings.push_back(nlohmann::json::parse(std::ifstream(file)).at("levelStr").get<std::string>());
  }
  return strings;
}

// Items are levels: compare items_per_second with the Python baseline's rate.
void BM_DecodeContentLevels(benchmark::State& state) {
  const std::vector<std::string> strings = ContentLevelStrings();
  MapData level;
  for (auto _ : state) {
    for (const std::string& levelString : strings) {
      level.MapTildDatasFromStr(CompressString::GetDatasetByString(levelString, UnpackLimit::kLevelGrid));
      benchmark::DoNotOptimize(level.mapTileDatas);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(strings.size()));
}
BENCHMARK(BM_DecodeContentLevels);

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
