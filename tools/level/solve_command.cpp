// solve: search for live taps that win a level (an authoring aid for records).
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "level/compress_string.h"
#include "level/map_data.h"
#include "level/map_record.h"
#include "tools/level/commands.h"
#include "tools/level/search/solver.h"
#include "tools/level/tool_io.h"

namespace leapgrid::level_tool {
namespace {

using level_search::SolveLimits;

// Ranges of the options: a run count the search can hold in memory, runs
// whose step trace fits in a few megabytes, at most one worker per core the
// machine could plausibly have.
constexpr int32_t kMaxRuns = 1'000'000;
// Upper bound shared by --max-steps, --window and --stall-steps.
constexpr int32_t kMaxSolveSteps = 100'000;
constexpr int32_t kMaxJobs = 256;

struct SolveOptions {
  std::string levelString;
  SolveLimits limits;
  // 0 stands for "not given": the option accepts only 1 and up, so RunSolve can take 0 as the sign
  // to use DefaultJobs.
  int32_t jobs = 0;
  // Long enough to run across the level and back.
  int32_t stallSteps = 400;
};

// hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1. The upper
// bound equals kMaxJobs.
int32_t DefaultJobs() { return static_cast<int32_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 256u)); }

void RunSolve(const SolveOptions& options) {
  MapData level;
  level.MapTildDatasFromStr(CompressString::GetDatasetByString(Trim(options.levelString), UnpackLimit::kLevelGrid));
  // Checked before the pool is made, so no worker is forked for a level without an exit.
  if (!level_search::ExitOf(level)) throw InputError("the level has no win point");

  // The same maxSteps goes to the pool and, inside limits, to the search: the pool ends runs there
  // and the search places no tap beyond it. Passing different values would let the two disagree.
  const auto pool = level_search::MakeRunPool({level, options.limits.maxSteps, options.stallSteps},
                                              options.jobs > 0 ? options.jobs : DefaultJobs());
  const level_search::SolveResult result = level_search::Solve(*pool, options.limits);
  // Giving up is a result, not bad input: the run count goes to standard output and the exit code
  // travels as ExitWith rather than InputError.
  if (!result.won) {
    fmt::print("no win found in {} runs\n", result.runs);
    throw ExitWith{kNotWon};
  }
  // The hash is padded to 16 hex digits, so 0xabcd prints as 000000000000abcd.
  fmt::print("win after {} runs\ntaps: {}\nsteps: {}\nhash: {:016x}\n", result.runs,
             MapRecord::TickToStr(result.win.ticks), result.win.steps, result.win.finalHash);
}

}  // namespace

void AddSolveCommand(CLI::App& app) {
  // The options are bound by reference and the callback runs during parsing, after this function
  // has returned. The callback's copy of the shared pointer keeps them alive until then.
  auto options = std::make_shared<SolveOptions>();
  CLI::App* cmd = app.add_subcommand("solve", "Search for taps that win a level");
  cmd->footer(
      "An authoring aid for replay records. Plays the level headless again and again, adding one tap\n"
      "at a time (in the --window ticks before a death, or after the last tap when the run did not\n"
      "end) and follows the runs that came closest to the exit first (along the open cells, and to the\n"
      "keys first while any are left); a run that comes no closer for\n"
      "--stall-steps steps counts as not ending. The runs of one step of the search are played in\n"
      "--jobs worker processes at once; the result does not depend on how many.\n"
      "Prints the winning taps (the level's record), the steps and the final hash.\n"
      "Exit code: 0 when a win was found, 1 when the search gave up, 2 for bad input.");
  cmd->add_option("--level", options->levelString, "The level string (Base64 of gzip)")->required();
  // The defaults named in these help texts are written out by hand; the real ones are the initial
  // values in SolveLimits and SolveOptions, so change both together.
  cmd->add_option("--max-runs", options->limits.maxRuns, "Runs to try before giving up (default 10000)")
      ->check(CLI::Range(1, kMaxRuns));
  cmd->add_option("--max-steps", options->limits.maxSteps, "Steps per run before it times out (default 3000)")
      ->check(CLI::Range(1, kMaxSolveSteps));
  cmd->add_option("--window", options->limits.window, "Ticks to try a new tap in (default 60)")
      ->check(CLI::Range(1, kMaxSolveSteps));
  // The only range here that starts at 0, because 0 switches the stall check off.
  cmd->add_option("--stall-steps", options->stallSteps,
                  "End a run that has come no closer to the exit for this many steps (default 400, 0: never)")
      ->check(CLI::Range(0, kMaxSolveSteps));
  cmd->add_option("--jobs,-j", options->jobs, "Runs played at once (default: one per core)")
      ->check(CLI::Range(1, kMaxJobs));
  cmd->callback([options] { RunSolve(*options); });
}

}  // namespace leapgrid::level_tool
