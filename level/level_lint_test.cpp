/*
 * Runs the linter over small variations of one sound level and compares the names of the checks
 * that fire. Level builds the base and applies the changes, and Checks reduces the findings to
 * their names in order. Since whole lists are compared, a case fails on an extra finding as well
 * as on a missing one.
 */
#include "level/level_lint.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace leapgrid {
namespace {

using Cells = std::vector<std::pair<std::pair<int32_t, int32_t>, int32_t>>;

// Ground along the bottom, the start at (1, 1), the exit at (14, 1), then `changes`.
TileGrid Level(const Cells& changes) {
  // Codes 10, 20 and 30 are ground, start and exit, each with turn 0. The changes go in last so
  // that they can overwrite these, and -1 empties a cell.
  TileGrid grid(kMapWidth, kMapHeight);
  for (int32_t x = 0; x < kMapWidth; ++x) grid(x, 0) = 10;
  grid(1, 1) = 20;
  grid(14, 1) = 30;
  for (const auto& [cell, code] : changes) grid(cell.first, cell.second) = code;
  return grid;
}

std::vector<std::string> Checks(const std::vector<LintFinding>& findings) {
  std::vector<std::string> names;
  for (const LintFinding& f : findings) names.push_back(f.check);
  return names;
}

TEST(LevelLint, ASoundLevelHasNoFindings) {
  EXPECT_TRUE(LintLevel(Level({})).empty());
  // Keys with the exit, a portal pair, every turn of the flipper, a wall beside the exit.
  const TileGrid full = Level({{{4, 1}, 100},  {{6, 3}, 110},  {{9, 3}, 110}, {{3, 5}, 170},
                               {{5, 5}, 171},  {{7, 5}, 172},  {{15, 1}, 10}, {{14, 2}, 10},
                               {{13, 5}, 100}, {{11, 1}, 163}, {{2, 8}, 90}});
  // The exit has ground to its right, above and below, but (13, 1) is open, so it is not walled
  // in. The call to front() runs only on failure, when the list has an element.
  EXPECT_TRUE(LintLevel(full).empty()) << Checks(LintLevel(full)).front();
}

TEST(LevelLint, FindsWhatMakesALevelInvalidOrUnwinnable) {
  struct Case {
    const char* what;
    Cells changes;
    std::vector<std::string> checks;
  };
  // Each change set avoids side effects. The walled-in exit adds three ground cells because row 0
  // already supplies the fourth, and the start moved to (1, 9) also needs (1, 0) cleared to leave
  // its column empty. In the last case the unknown kind comes first because cells are read before
  // starts and exits are counted.
  const Case cases[] = {
      {"no start", {{{1, 1}, -1}}, {"no-birth-point"}},
      {"two starts", {{{3, 1}, 22}}, {"several-birth-points"}},
      {"no exit", {{{14, 1}, -1}}, {"no-win-point"}},
      {"two exits", {{{12, 4}, 30}}, {"several-win-points"}},
      {"a lone portal", {{{5, 5}, 110}}, {"lone-portal"}},
      {"a third portal", {{{5, 5}, 110}, {{7, 5}, 111}, {{9, 5}, 112}}, {"third-portal"}},
      {"an unknown kind", {{{3, 4}, 180}}, {"unknown-kind"}},
      {"a turn above 3", {{{3, 4}, 45}}, {"bad-code"}},
      {"a negative code", {{{3, 4}, -7}}, {"bad-code"}},
      {"the None kind", {{{3, 4}, 0}}, {"none-kind"}},
      {"a walled-in exit", {{{13, 1}, 10}, {{15, 1}, 10}, {{14, 2}, 10}}, {"exit-walled-in"}},
      {"a walled-in key", {{{6, 4}, 100}, {{5, 4}, 10}, {{7, 4}, 10}, {{6, 3}, 10}, {{6, 5}, 10}}, {"key-walled-in"}},
      {"nothing below the start", {{{1, 1}, -1}, {{1, 9}, 20}, {{1, 0}, -1}}, {"nothing-below-start"}},
      {"several faults at once", {{{1, 1}, -1}, {{14, 1}, -1}, {{3, 4}, 190}}, {"unknown-kind", "no-birth-point", "no-win-point"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Checks(LintLevel(Level(c.changes))), c.checks);
  }
}

TEST(LevelLint, ErrorsNameTheCellAndWarningsDoNotFailTheLevel) {
  // Row 6 is read after row 5, so the portal at (9, 6) is the third one.
  const std::vector<LintFinding> third = LintLevel(Level({{{5, 5}, 110}, {{7, 5}, 110}, {{9, 6}, 110}}));
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(third[0].x, 9);
  EXPECT_EQ(third[0].y, 6);
  EXPECT_NE(third[0].message.find("(9, 6)"), std::string::npos) << third[0].message;
  EXPECT_TRUE(HasLintErrors(third));

  const std::vector<LintFinding> falling = LintLevel(Level({{{1, 1}, -1}, {{1, 9}, 20}, {{1, 0}, -1}}));
  ASSERT_EQ(falling.size(), 1u);
  EXPECT_EQ(falling[0].severity, LintSeverity::Warning);
  EXPECT_FALSE(HasLintErrors(falling));
}

TEST(LevelLint, AGridOfTheWrongSizeIsAnError) {
  // A default grid is 0 by 0, so there are no cells to read and the start and exit are missing
  // too.
  EXPECT_EQ(Checks(LintLevel(TileGrid())), (std::vector<std::string>{"grid-size", "no-birth-point", "no-win-point"}));
  TileGrid wide(17, 16);
  wide(1, 1) = 20;
  wide(1, 0) = 10;
  // Column 16 exists only in the wider grid; the exit there must still be found, leaving the size
  // as the sole finding.
  wide(16, 1) = 30;
  EXPECT_EQ(Checks(LintLevel(wide)), std::vector<std::string>{"grid-size"});
}

}  // namespace
}  // namespace leapgrid
