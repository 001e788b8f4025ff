// Checks a level grid for what makes it invalid or unwinnable, before it is
// shipped, saved or uploaded. The checks read the grid alone (no engine, no
// tile catalogue), so the editor, the level tool and the level server share
// them.
//
// Errors are levels the game refuses or that no play can win: a grid that is
// not 16 by 16, a code that is no kind and turn, a kind newer than this build,
// the None kind, no start or no exit or more than one of either, a portal
// without its partner or a third portal, an exit or a key walled in by ground
// on every side. Warnings are levels that build and may still be wrong: a
// start with nothing under it to land on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/tile_grid.h"

namespace leapgrid {

enum class LintSeverity { Error, Warning };

struct LintFinding {
  LintSeverity severity = LintSeverity::Error;
  // A stable name of the check, e.g. "no-win-point", for tools and tests.
  std::string check;
  // One line for people, naming the cell(s) where that helps.
  std::string message;
  // The first cell concerned, or -1, -1 for the level as a whole.
  int32_t x = -1;
  int32_t y = -1;

  bool operator==(const LintFinding&) const = default;
};

// Every finding, in a fixed order (by check, then by cell); none for a sound level.
std::vector<LintFinding> LintLevel(const TileGrid& grid);

// True when any finding is an error.
bool HasLintErrors(const std::vector<LintFinding>& findings);

}  // namespace leapgrid
