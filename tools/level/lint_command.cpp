// lint: what makes a level invalid or unwinnable, before it is shipped or uploaded.
#include <fmt/format.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/compress_string.h"
#include "level/level_lint.h"
#include "level/map_data.h"
#include "level/map_record.h"
#include "play/sim/level_runner.h"
#include "tools/level/commands.h"
#include "tools/level/tool_io.h"

namespace leapgrid::level_tool {
namespace {

struct LintOptions {
  std::string levelString;
  std::string record;
};

// Plays the record the way the game's replay mode does; a finding when it does not win.
std::optional<LintFinding> CheckRecord(const MapData& level, const std::string& recordText) {
  // The step limit is left at the default of LevelRunOptions, as lint has no option for it.
  LevelRunOptions run;
  run.record = ReadTicks(recordText, "--record");
  const LevelRunResult result = RunLevel(level, run);
  if (result.outcome == RunOutcome::Win) return std::nullopt;
  std::string how = RunOutcomeName(result.outcome);
  if (result.outcome == RunOutcome::Death) {
    // The hazard is added when the run names one; otherwise the message stops at the step.
    how = fmt::format("death at step {}{}", result.steps, result.killedBy.empty() ? "" : " by " + result.killedBy);
  }
  return LintFinding{LintSeverity::Error, "record-does-not-win", fmt::format("the record does not win: {}", how)};
}

// Prints the findings about the grid, then a count, and exits with an error code if one of them is
// an error. A level string that cannot be unpacked or read throws before that, so it ends as bad
// input instead of a finding.
void RunLint(const LintOptions& options, bool fromArgument, bool hasRecord) {
  const std::string levelString = Trim(fromArgument ? options.levelString : ReadAll(std::cin));
  MapData level;
  level.MapTildDatasFromStr(CompressString::GetDatasetByString(levelString, UnpackLimit::kLevelGrid));

  std::vector<LintFinding> findings = LintLevel(level.mapTileDatas);
  // The record is played when the grid has no errors; warnings do not hold it back. With errors
  // present, a lost run would add nothing to what the grid check already says.
  if (hasRecord && !HasLintErrors(findings)) {
    // Joins the other findings, so a record that does not win is printed, counted and turned into
    // the exit code like a grid error.
    if (std::optional<LintFinding> record = CheckRecord(level, options.record)) findings.push_back(*record);
  }
  int errors = 0;
  for (const LintFinding& f : findings) {
    const bool error = f.severity == LintSeverity::Error;
    errors += error ? 1 : 0;
    fmt::print("{}: {} [{}]\n", error ? "error" : "warning", f.message, f.check);
  }
  // Whatever is not an error counts as a warning: three findings with one error end as "1 error, 2
  // warnings".
  const int warnings = static_cast<int>(findings.size()) - errors;
  fmt::print("{} error{}, {} warning{}\n", errors, errors == 1 ? "" : "s", warnings, warnings == 1 ? "" : "s");
  // Comes after the count, so the whole report is out before main exits with 1. Warnings alone
  // leave the exit code at 0.
  if (errors > 0) throw ExitWith{kLintErrors};
}

}  // namespace

// The options are held by a shared_ptr that the callback copies, because parse writes to them
// after this function has ended.
void AddLintCommand(CLI::App& app) {
  auto options = std::make_shared<LintOptions>();
  CLI::App* cmd = app.add_subcommand("lint", "Report what makes a level invalid or unwinnable");
  cmd->footer(
      "Checks the grid of a level string: its size, codes that are no kind and turn, kinds newer than\n"
      "this game, the start and the exit (exactly one each), portals (one pair), an exit or key walled\n"
      "in by ground, and warns of a start with nothing under it. With --record it also plays the record\n"
      "as the game's replay does and reports when it does not win. Prints one line per finding and a\n"
      "count. Exit code: 0 without errors (warnings allowed), 1 with errors, 2 for bad input.");
  cmd->add_option("LEVEL_STRING", options->levelString,
                  "The level string (Base64 of gzip); read from standard input when omitted");
  cmd->add_option("--record", options->record, "Also play this tick text, e.g. 35,35,120");
  // count tells a given option from an omitted one, so an empty LEVEL_STRING does not fall back to
  // standard input.
  cmd->callback([options, cmd] { RunLint(*options, cmd->count("LEVEL_STRING") > 0, cmd->count("--record") > 0); });
}

}  // namespace leapgrid::level_tool
