// check: play a level headless and report how the run ends.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "level/compress_string.h"
#include "level/grid_text.h"
#include "level/level_format_error.h"
#include "level/map_data.h"
#include "level/map_record.h"
#include "platform/base/log.h"
#include "play/sim/level_runner.h"
#include "tools/level/commands.h"
#include "tools/level/tool_io.h"

namespace leapgrid::level_tool {
namespace {

struct CheckOptions {
  std::string levelString;
  std::string record;
  std::string taps;
  // At the 50 steps a second implied by kMaxRunSteps (10 million steps in 55 hours), 3000 steps
  // are one minute of play. The help text of --max-steps repeats the number.
  int32_t maxSteps = 3000;
};

// Unpacks the level, plays it once and prints the result. The two flags say whether an option was
// given at all, so an empty --record still counts as a record.
void RunCheck(const CheckOptions& options, bool hasRecord, bool hasTaps) {
  // Checked before the level is unpacked, so this clash is reported even when the level string is
  // bad too.
  if (hasRecord && hasTaps) throw InputError("give either --record or --taps, not both");
  MapData level;
  level.MapTildDatasFromStr(CompressString::GetDatasetByString(Trim(options.levelString), UnpackLimit::kLevelGrid));

  LevelRunOptions run;
  run.maxSteps = options.maxSteps;
  if (hasRecord) {
    run.record = ReadTicks(options.record, "--record");
  } else if (hasTaps) {
    run.taps = ReadTicks(options.taps, "--taps");
  }
  const LevelRunResult result = RunLevel(level, run);

  switch (result.outcome) {
    case RunOutcome::Death:
      // The hazard is optional: with an empty killedBy the line ends after the step number.
      fmt::print("outcome: death at step {}{}\n", result.steps,
                 result.killedBy.empty() ? "" : fmt::format(" by {}", result.killedBy));
      break;
    default:
      fmt::print("outcome: {}\n", RunOutcomeName(result.outcome));
      break;
  }
  fmt::print("steps: {}\n", result.steps);
  fmt::print("ticks: {}\n", MapRecord::TickToStr(result.ticks));
  // Padded to 16 hexadecimal digits, so the hashes of two runs line up and can be compared as
  // text.
  fmt::print("hash: {:016x}\n", result.finalHash);
  // Thrown after the last print, so a lost run still gives its full report. main turns it into
  // exit code 1.
  if (result.outcome != RunOutcome::Win) throw ExitWith{kNotWon};
}

}  // namespace

// The options live in a shared_ptr because CLI11 writes to them during parse, long after this
// function has returned; the callback's copy keeps them alive.
void AddCheckCommand(CLI::App& app) {
  auto options = std::make_shared<CheckOptions>();
  CLI::App* cmd = app.add_subcommand("check", "Play a level headless and report how the run ends");
  cmd->footer(
      "Builds the level in a headless game, starts the run and feeds it either a replay record\n"
      "(--record, played back the way the game's replay mode plays it) or live taps (--taps: a jump\n"
      "at each of these ticks; tick 0 is the first step after the start). Without either the\n"
      "character runs without jumping. Prints the outcome (win; death with the step and the hazard;\n"
      "time-out after --max-steps steps; not started when the level cannot be built or has no\n"
      "start), the steps run, the recorded ticks and a hash of the final state.\n"
      "Exit code: 0 for a win, 1 for any other outcome, 2 for bad input.");
  cmd->add_option("--level", options->levelString, "The level string (Base64 of gzip)")->required();
  cmd->add_option("--record", options->record, "Replay this tick text, e.g. 35,35,120");
  cmd->add_option("--taps", options->taps, "Tap at these ticks, e.g. 10,40,41");
  // A value outside the range, such as 0, fails in parse and exits with kBadInput before a level
  // is played.
  cmd->add_option("--max-steps", options->maxSteps, "Steps before the run counts as timed out (default 3000)")
      ->check(CLI::Range(1, kMaxRunSteps));
  // The callback runs inside app.parse, so what RunCheck throws reaches the catch blocks in main.
  cmd->callback([options, cmd] { RunCheck(*options, cmd->count("--record") > 0, cmd->count("--taps") > 0); });
}

}  // namespace leapgrid::level_tool
