// The search for live taps that win a level (behind leapgrid-level solve).
//
// Best first: every run is scored by how close the character came to the
// exit along the open cells (GoalField; a little better for lasting longer,
// in the second round worse for each tap it used), and the best run not yet
// followed gets one more tap at each tick of its window, the latest first:
// the `window` ticks before its death, or the ticks after its last tap when
// it did not end. Candidates of one step are played as a batch by the pool
// and taken in order, so the result (taps, runs counted, final hash) is the
// same however many workers play them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/level/search/run_pool.h"

namespace leapgrid::level_search {

struct SolveLimits {
  // Runs to play before giving up; no run beyond it is started.
  int32_t maxRuns = 10000;
  // Ticks a new tap is tried in.
  int32_t window = 60;
  // Steps a run may take (the pool's runs end there, too).
  int32_t maxSteps = 3000;
};

struct SolveResult {
  bool won = false;
  // Runs played up to and including the winning one (all of them without a win).
  int32_t runs = 0;
  // The winning run: its recorded ticks, steps and final hash.
  RunSummary win;
};

SolveResult Solve(RunPool& pool, const SolveLimits& limits);

// The centre of the level's first win point cell; nullopt without one.
std::optional<Vector2> ExitOf(const MapData& level);

}  // namespace leapgrid::level_search
