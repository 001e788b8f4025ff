// Cost of one flush of the save store holding a large player's data: 100 own
// levels and 1,000 ids in each id list. The main thread serializes what
// changed and encrypts the whole copy; the writer thread replaces the file
// (with two fsyncs), so the folder's file system matters only to the rows
// that wait for the disk: set LEAPGRID_BENCH_DIR to measure on a real disk
// instead of the temp folder.
//   - BM_FlushMainThreadCost: what a frame pays, per flush, as the p50 and p99
//     of this thread's CPU time and of the wall time (counters in ms);
//   - BM_FlushAndWaitForTheDisk: a flush and its write to the end;
//   - BM_SaveAllLevelDataAndFlush: every level-data key saved again.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "data/game_data_manager.h"
#include "platform/base/log.h"
#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

using GDM = GameDataManager;

std::filesystem::path BenchmarkParent() {
  const char* named = std::getenv("LEAPGRID_BENCH_DIR");
  return named != nullptr && *named != '\0' ? std::filesystem::path(named) : std::filesystem::temp_directory_path();
}

std::shared_ptr<MapData> SampleLevel(int32_t id) {
  auto level = std::make_shared<MapData>();
  level->mapTileDatas = TileGrid(kMapWidth, kMapHeight);
  for (int32_t x = 0; x < kMapWidth; ++x) {
    level->mapTileDatas(x, 0) = 0;
    level->mapTileDatas(x, (x * 7 + id) % kMapHeight) = 10 + (x % 4);
  }
  level->title = "level " + std::to_string(id);
  level->creator = "Player_abcd";
  level->levelId = std::to_string(100000 + id);
  for (int32_t t = 0; t < 40; ++t) level->mapRecord->tick.push_back(t * 25 + id);
  return level;
}

// Fills every record and key as a long-time player would have them.
void FillStore(const std::filesystem::path& folder) {
  log::SetEnabled(false);
  GDM::ResetStore(folder);
  GDM::GameStartLoadData();
  for (int32_t i = 0; i < 100; ++i) {
    CreatorLevelData own;
    own.mapData = SampleLevel(i);
    GDM::creatorLevelDataList.push_back(own);
    GDM::defalutLevelDataDic[i] = LevelData{true, i % 2 == 0, 0, i, i / 2};
  }
  for (int32_t i = 0; i < 20; ++i) GDM::netMapDataList.push_back(SampleLevel(1000 + i));
  FavoriteLevel favourites{"收藏", {}};
  for (int32_t id = 0; id < 1000; ++id) {
    for (auto* list : {&GDM::passedLevelIds, &GDM::tryLevelIds, &GDM::unlockRecordIds, &GDM::failRecordIds,
                       &GDM::recoerdReport, &GDM::playerData.uploadLevels}) {
      list->push_back(100000 + id);
    }
    favourites.levelIds.push_back(100000 + id);
    GDM::likeDic[100000 + id] = id % 3 == 0 ? -1 : 1;
  }
  GDM::favoriteLevels = {favourites};
  GDM::SavePlayerData();
  GDM::ThisGameSave();
  GDM::SaveCacheToFile();
}

double ThreadCpuMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  const auto at = static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
  return samples[at];
}

// The usual flush, one record changed (the player), as the frame that runs
// it pays for it.
void BM_FlushMainThreadCost(benchmark::State& state) {
  ScopedTempFolder folder("leapgrid-bench", BenchmarkParent());
  FillStore(folder.path());
  std::vector<double> cpu;
  std::vector<double> wall;
  for (auto _ : state) {
    GDM::playerData.coin += 1;
    GDM::SavePlayerData();
    const double cpuStart = ThreadCpuMilliseconds();
    const auto wallStart = std::chrono::steady_clock::now();
    GDM::SaveCacheToFile();
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
    cpu.push_back(ThreadCpuMilliseconds() - cpuStart);
  }
  GDM::FinishWriting();
  state.counters["cpu_p50_ms"] = Percentile(cpu, 0.50);
  state.counters["cpu_p99_ms"] = Percentile(cpu, 0.99);
  state.counters["wall_p50_ms"] = Percentile(wall, 0.50);
  state.counters["wall_p99_ms"] = Percentile(wall, 0.99);
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(GDM::GetRealFullPath()));
}
BENCHMARK(BM_FlushMainThreadCost)->Unit(benchmark::kMillisecond)->Iterations(2000);

// The same flush followed by its write to the end: the disk's share.
void BM_FlushAndWaitForTheDisk(benchmark::State& state) {
  ScopedTempFolder folder("leapgrid-bench", BenchmarkParent());
  FillStore(folder.path());
  for (auto _ : state) {
    GDM::playerData.coin += 1;
    GDM::SavePlayerData();
    GDM::SaveCacheToFile();
    GDM::FinishWriting();
  }
}
BENCHMARK(BM_FlushAndWaitForTheDisk)->Unit(benchmark::kMillisecond);

// Every level-data key saved again (as after a level's outcome plus an own
// level save), then the flush.
void BM_SaveAllLevelDataAndFlush(benchmark::State& state) {
  ScopedTempFolder folder("leapgrid-bench", BenchmarkParent());
  FillStore(folder.path());
  for (auto _ : state) {
    GDM::ThisGameSave();
    GDM::SaveCacheToFile();
  }
  GDM::FinishWriting();
}
BENCHMARK(BM_SaveAllLevelDataAndFlush)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace leapgrid
