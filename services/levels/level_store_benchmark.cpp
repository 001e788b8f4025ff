// The level server's hot reads on a store of 1,000,000 levels (SQLite in a
// temporary folder): a random sample and a level by id, as the endpoints run
// them, without HTTP. services/testing/load_benchmark.sh measures the same
// over HTTP with wrk, against nginx.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "level/compress_string.h"
#include "platform/store/scoped_temp_folder.h"
#include "services/common/service_component.h"
#include "services/levels/level_admin.h"
#include "services/levels/level_schema.h"
#include "services/levels/level_store.h"

namespace leapgrid::services::levels {
namespace {

constexpr int64_t kLevels = 1'000'000;

struct Store {
  Store() {
    database = OpenDatabase("", (folder.path() / kSqliteFileName).string());
    MigrateAll(*database, LevelServerComponents());
    std::string grid;
    for (int y = 0; y < 16; ++y) {
      if (y > 0) grid += '\n';
      for (int x = 0; x < 16; ++x) grid += y == 0 ? "10," : "-1,";
    }
    FillSyntheticLevels(*database, kLevels, CompressString::GetStringByDataset(grid), "10,20");
    store = std::make_unique<LevelStore>(*database, 100);
  }
  ScopedTempFolder folder{"leapgrid-store-benchmark"};
  std::unique_ptr<Database> database;
  std::unique_ptr<LevelStore> store;
};

Store& Shared() {
  static Store store;
  return store;
}

void RandomLevels(benchmark::State& state) {
  LevelStore& store = *Shared().store;
  for (auto _ : state) benchmark::DoNotOptimize(store.RandomLevels());
}
BENCHMARK(RandomLevels)->Unit(benchmark::kMicrosecond)->Threads(1)->Threads(4);

void LevelById(benchmark::State& state) {
  LevelStore& store = *Shared().store;
  std::mt19937 random(static_cast<unsigned>(state.thread_index()));
  std::uniform_int_distribution<int32_t> id(1, static_cast<int32_t>(kLevels));
  for (auto _ : state) benchmark::DoNotOptimize(store.LevelById(id(random)));
}
BENCHMARK(LevelById)->Unit(benchmark::kMicrosecond)->Threads(1)->Threads(4);

}  // namespace
}  // namespace leapgrid::services::levels
