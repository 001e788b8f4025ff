// solve: search for live taps that win a level (an authoring aid for records).
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "level/compress_string.h"
#include "level/map_data.h"
#include "level/map_record.h"
#include "level/map_tile_data.h"
#include "play/sim/level_runner.h"
#include "tools/level/commands.h"
#include "tools/level/tool_io.h"

namespace leapgrid::level_tool {
namespace {

struct SolveOptions {
  std::string levelString;
  int32_t maxRuns = 3000;
  int32_t maxSteps = 3000;
  int32_t window = 60;
};

// Where the exit is: the centre of the level's win point cell.
Vector2 ExitOf(const MapData& level) {
  const TileGrid& grid = level.mapTileDatas;
  for (int32_t x = 0; x < grid.Width(); ++x) {
    for (int32_t y = 0; y < grid.Height(); ++y) {
      const int32_t code = grid(x, y);
      if (code != kEmptyCell && code / 10 == static_cast<int32_t>(TileType::WinPoint)) {
        return Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      }
    }
  }
  throw InputError("the level has no win point");
}

struct Candidate {
  std::vector<int32_t> taps;
  double score = 0.0;  // lower is better
  // Ticks worth a new tap: before a death, or after the last tap when the run
  // went on without ending (the character waits or runs back and forth).
  int32_t fromTick = 0;
  int32_t toTick = 0;
  bool operator<(const Candidate& other) const { return score > other.score; }
};

// Closest approach to the exit, with a small reward for lasting longer.
double Score(const LevelRunResult& result, Vector2 exit) {
  double best = std::numeric_limits<double>::max();
  for (const Vector2& at : result.trace) best = std::min(best, static_cast<double>((at - exit).magnitude()));
  return best - 1e-4 * result.steps;
}

void RunSolve(const SolveOptions& options) {
  MapData level;
  level.MapTildDatasFromStr(CompressString::GetDatasetByString(Trim(options.levelString)));
  const Vector2 exit = ExitOf(level);

  LevelRunOptions run;
  run.maxSteps = options.maxSteps;
  run.traceSteps = true;
  std::priority_queue<Candidate> open;
  std::set<std::vector<int32_t>> seen;
  int32_t runs = 0;
  auto evaluate = [&](std::vector<int32_t> taps) {
    if (!seen.insert(taps).second || runs >= options.maxRuns) return false;
    ++runs;
    run.taps = taps;
    const LevelRunResult result = RunLevel(level, run);
    if (result.outcome == RunOutcome::Win) {
      fmt::print("win after {} runs\ntaps: {}\nsteps: {}\nhash: {:016x}\n", runs, MapRecord::TickToStr(result.ticks),
                 result.steps, result.finalHash);
      return true;
    }
    const int32_t last = taps.empty() ? 0 : taps.back();
    Candidate next{std::move(taps), Score(result, exit), 0, 0};
    if (result.outcome == RunOutcome::Death) {
      next.toTick = std::max(0, result.steps - 2);
      next.fromTick = std::max(last, next.toTick - options.window);
    } else {
      next.fromTick = last;
      next.toTick = last + options.window;
    }
    open.push(std::move(next));
    return false;
  };

  if (evaluate({})) return;
  while (!open.empty() && runs < options.maxRuns) {
    const Candidate best = open.top();
    open.pop();
    // One more tap, the latest first.
    for (int32_t tick = best.toTick; tick >= best.fromTick; --tick) {
      std::vector<int32_t> taps = best.taps;
      taps.push_back(tick);
      if (evaluate(std::move(taps))) return;
    }
  }
  fmt::print("no win found in {} runs\n", runs);
  throw ExitWith{kNotWon};
}

}  // namespace

void AddSolveCommand(CLI::App& app) {
  auto options = std::make_shared<SolveOptions>();
  CLI::App* cmd = app.add_subcommand("solve", "Search for taps that win a level");
  cmd->footer(
      "An authoring aid for replay records. Plays the level headless again and again, adding one tap\n"
      "at a time (in the --window ticks before a death, or after the last tap when the run did not\n"
      "end) and follows the runs that came closest to the exit first. Prints the winning taps (the level's record), the steps and the final hash.\n"
      "Exit code: 0 when a win was found, 1 when the search gave up, 2 for bad input.");
  cmd->add_option("--level", options->levelString, "The level string (Base64 of gzip)")->required();
  cmd->add_option("--max-runs", options->maxRuns, "Runs to try before giving up (default 3000)");
  cmd->add_option("--max-steps", options->maxSteps, "Steps per run before it times out (default 3000)");
  cmd->add_option("--window", options->window, "Ticks to try a new tap in (default 60)");
  cmd->callback([options] { RunSolve(*options); });
}

}  // namespace leapgrid::level_tool
