#include "tools/level/search/solver.h"

#include <algorithm>
#include <queue>
#include <set>
#include <utility>

#include "level/map_tile_data.h"

namespace leapgrid::level_search {
namespace {

// The search runs in two rounds. The first follows the closest runs alone and
// takes a quarter of the runs; it wins quickly where every tap brings the
// character nearer. The second charges each tap a cell of distance, so runs
// with few taps are widened before long chains of taps are: it finds the
// levels where the right first tap is not the one that comes closest (a jump
// that clings to a wall comes closer than the one that clears it).
struct Round {
  double tapCost;
  int32_t shareOfRuns;  // in quarters
};
constexpr Round kRounds[] = {{0.0, 1}, {1.0, 4}};

struct Candidate {
  TapList taps;
  double score = 0.0;  // lower is better
  // The ticks worth a new tap, inclusive.
  int32_t fromTick = 0;
  int32_t toTick = 0;
  // Order of creation: equal scores are followed first come, first served.
  int64_t order = 0;
  bool operator<(const Candidate& other) const {
    if (score != other.score) return score > other.score;
    return order > other.order;
  }
};

class Search {
 public:
  Search(RunPool& pool, const SolveLimits& limits) : pool_(pool), limits_(limits) {}

  SolveResult Run() {
    for (const Round& round : kRounds) {
      tapCost_ = round.tapCost;
      // Rounding up: a budget of one run still plays it.
      runLimit_ = static_cast<int32_t>((int64_t{limits_.maxRuns} * round.shareOfRuns + 3) / 4);
      open_ = {};
      seen_.clear();
      if (RunRound()) break;
    }
    return result_;
  }

 private:
  // True at a win.
  bool RunRound() {
    if (result_.runs >= runLimit_) return false;
    if (Play({TapList{}})) return true;
    while (!open_.empty() && result_.runs < runLimit_) {
      const Candidate best = open_.top();
      open_.pop();
      std::vector<TapList> batch;
      for (int32_t tick = best.toTick; tick >= best.fromTick; --tick) {
        if (result_.runs + static_cast<int32_t>(batch.size()) >= runLimit_) break;
        TapList taps = best.taps;
        taps.push_back(tick);
        if (seen_.insert(taps).second) batch.push_back(std::move(taps));
      }
      if (Play(batch)) return true;
    }
    return false;
  }

  // Plays the batch and takes its runs in order; true at the first win.
  bool Play(const std::vector<TapList>& batch) {
    if (batch.empty()) return false;
    const std::vector<RunSummary> runs = pool_.RunAll(batch);
    for (size_t i = 0; i < batch.size(); ++i) {
      ++result_.runs;
      const RunSummary& run = runs[i];
      if (run.outcome == RunOutcome::Win) {
        result_.won = true;
        result_.win = run;
        return true;
      }
      Follow(batch[i], run);
    }
    return false;
  }

  void Follow(const TapList& taps, const RunSummary& run) {
    const int32_t last = taps.empty() ? 0 : taps.back();
    Candidate next{taps, run.closest + tapCost_ * static_cast<double>(taps.size()) - 1e-4 * run.steps, 0, 0, order_++};
    if (run.outcome == RunOutcome::Death) {
      next.toTick = std::max(0, run.steps - 2);
      next.fromTick = std::max(last, next.toTick - limits_.window);
    } else {
      // Taps after the last step can change nothing.
      next.fromTick = last;
      next.toTick = static_cast<int32_t>(std::min<int64_t>(int64_t{last} + limits_.window, limits_.maxSteps));
    }
    if (next.fromTick <= next.toTick) open_.push(std::move(next));
  }

  RunPool& pool_;
  const SolveLimits& limits_;
  SolveResult result_;
  std::priority_queue<Candidate> open_;
  std::set<TapList> seen_;
  int64_t order_ = 0;
  double tapCost_ = 0.0;
  int32_t runLimit_ = 0;
};

}  // namespace

SolveResult Solve(RunPool& pool, const SolveLimits& limits) { return Search(pool, limits).Run(); }

std::optional<Vector2> ExitOf(const MapData& level) {
  const TileGrid& grid = level.mapTileDatas;
  for (int32_t x = 0; x < grid.Width(); ++x) {
    for (int32_t y = 0; y < grid.Height(); ++y) {
      const int32_t code = grid(x, y);
      if (code != kEmptyCell && code / 10 == static_cast<int32_t>(TileType::WinPoint)) {
        return Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      }
    }
  }
  return std::nullopt;
}

}  // namespace leapgrid::level_search
