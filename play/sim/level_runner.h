// The headless level runner: plays one level in a fresh engine on a manual
// clock, with the simulation alone (map generator, character, devices) under
// a headless host, and reports how the run ended. The tools and the level
// server's upload check use it; no UI, sound or save store takes part.
//
// A run is driven either by live taps or by a record. Live taps go through
// the host's jump input so that each is performed, and recorded, at the
// tick it names (a tick is the character's step counter: 0 for the first
// step after the start, which is otherwise skipped, then one per step). A
// record is played back by replay mode, where the character performs the
// jumps itself.
//
// Everything observable is taken at the end of the fixed step in which the
// run ends, so the result does not depend on how steps fall into frames:
// the same taps give the same outcome and final hash at any time scale.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/vector.h"

namespace leapgrid {

class MapData;

enum class RunOutcome {
  Win,
  Death,
  TimeOut,
  // The level could not be built (unknown tile kind, bad grid) or has no
  // character to start.
  NotStarted,
};

struct LevelRunOptions {
  // Live taps: the ticks at which jumps are performed (a tick may repeat).
  std::vector<int32_t> taps;
  // Replay mode with this record instead of live taps.
  std::optional<std::vector<int32_t>> record;
  // Fixed steps after the start before the run counts as timed out.
  int32_t maxSteps = 3000;
  // The game speed (replay mode in the game runs at 0.8).
  float timeScale = 1.0f;
  // Keep the character's position after every step.
  bool traceSteps = false;
  // How far the character is from what a search aims at, given its position
  // and the keys still in the level; the result's `closest` is the least
  // value of the run. With `stallSteps` above 0 the run also ends as timed
  // out once that many steps have passed without a new least value; a search
  // stops there, as such a run can only repeat itself.
  std::function<float(Vector2 at, int32_t keysLeft)> goalDistance;
  int32_t stallSteps = 0;
  // Content root holding the tile catalogue; empty: ContentRoot().
  std::filesystem::path contentRoot;
};

struct LevelRunResult {
  RunOutcome outcome = RunOutcome::NotStarted;
  // Fixed steps run since the character started, the last one included.
  int32_t steps = 0;
  // For a death: the name of the object whose contact killed, if one was found.
  std::string killedBy;
  // The jump ticks of the run: the character's record (live) or the record fed.
  std::vector<int32_t> ticks;
  // Hash of the scene's physical state at the end of the last step.
  uint64_t finalHash = 0;
  // Character position after each step (with traceSteps).
  std::vector<Vector2> trace;
  // The least goal distance of the run (with goalDistance).
  float closest = std::numeric_limits<float>::max();
};

const char* RunOutcomeName(RunOutcome outcome);

// Plays `level` once. Throws std::runtime_error when the run cannot be set
// up at all (no content). The play assets of a content root are read once per
// process and shared by its runs.
LevelRunResult RunLevel(const MapData& level, const LevelRunOptions& options);

}  // namespace leapgrid
