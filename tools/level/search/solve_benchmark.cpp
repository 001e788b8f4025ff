// The search of leapgrid-level solve on the test level with keys, with one
// worker and with one per core: a whole search per iteration.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "level/compress_string.h"
#include "platform/services/content_root.h"
#include "tools/level/search/solver.h"

namespace leapgrid::level_search {
namespace {

MapData KeysLevel() {
  const nlohmann::json doc = nlohmann::json::parse(std::ifstream(ContentPath("levels/test/keys.json")));
  MapData level;
  level.MapTildDatasFromStr(CompressString::GetDatasetByString(doc.at("levelStr").get<std::string>(), UnpackLimit::kLevelGrid));
  return level;
}

void BM_SolveKeysLevel(benchmark::State& state) {
  const auto pool = MakeRunPool({KeysLevel(), 3000, 400}, static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    const SolveResult result = Solve(*pool, SolveLimits{});
    if (!result.won) throw std::runtime_error("the keys level was not solved");
    benchmark::DoNotOptimize(result.runs);
  }
}
BENCHMARK(BM_SolveKeysLevel)->Arg(1)->Arg(static_cast<int64_t>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace leapgrid::level_search
