/*
 * Plays small one-screen levels through RunLevel and checks what it reports: outcome, steps,
 * ticks, trace, hash and closest distance. Level builds a plain floor with a start and an exit,
 * and each test changes a few cells to force the ending it needs. Runs share no state, so one
 * level can be played repeatedly and the results compared exactly, floats included.
 */
#include "play/sim/level_runner.h"

#include <gtest/gtest.h>

#include <limits>

#include "level/map_data.h"
#include "level/tile_grid.h"

namespace leapgrid {
namespace {

// Ground along the bottom, the start at x 1, the exit at x 14, `extra` cells on top.
MapData Level(std::initializer_list<std::pair<std::pair<int, int>, int32_t>> extra) {
  MapData level;
  level.mapTileDatas = TileGrid(kMapWidth, kMapHeight);
  TileGrid& grid = level.mapTileDatas;
  for (int x = 0; x < kMapWidth; ++x) grid(x, 0) = 10;
  grid(1, 1) = 20;
  grid(14, 1) = 30;
  // Written last, so an extra cell replaces what is already there: {4, 0} with 70 swaps a floor
  // cell, and {7, 1} with 40 stands on the floor.
  for (const auto& [cell, code] : extra) grid(cell.first, cell.second) = code;
  return level;
}

TEST(LevelRunner, LiveTapsAreRecordedAndReplayedExactlyAtAnySpeed) {
  const MapData level = Level({{{7, 1}, 40}});
  LevelRunOptions live;
  live.traceSteps = true;
  // The first tap that clears the spike.
  LevelRunResult first;
  // The result starts as NotStarted, so at least one run is made. The search tries ticks 0 to 119
  // and keeps the first winning run as the reference.
  for (int32_t tap = 0; tap < 120 && first.outcome != RunOutcome::Win; ++tap) {
    live.taps = {tap};
    first = RunLevel(level, live);
  }
  ASSERT_EQ(first.outcome, RunOutcome::Win);
  EXPECT_EQ(first.ticks, live.taps) << "each tap is recorded at its tick";
  ASSERT_EQ(first.trace.size(), static_cast<size_t>(first.steps));

  for (float speed : {1.0f, 0.8f, 0.35f}) {
    SCOPED_TRACE(speed);
    LevelRunOptions replay;
    // The replay is fed the ticks the live run recorded, so this covers recording and playback
    // together.
    replay.record = first.ticks;
    replay.timeScale = speed;
    replay.traceSteps = true;
    const LevelRunResult again = RunLevel(level, replay);
    EXPECT_EQ(again.outcome, RunOutcome::Win);
    EXPECT_EQ(again.steps, first.steps);
    EXPECT_EQ(again.finalHash, first.finalHash);
    EXPECT_EQ(again.trace, first.trace) << "the same position after every step";

    LevelRunOptions liveAgain = live;
    liveAgain.timeScale = speed;
    EXPECT_EQ(RunLevel(level, liveAgain).finalHash, first.finalHash);
  }
}

TEST(LevelRunner, ReportsHowARunEnds) {
  LevelRunOptions plain;
  const LevelRunResult death = RunLevel(Level({{{5, 1}, 40}}), plain);
  EXPECT_EQ(death.outcome, RunOutcome::Death);
  EXPECT_EQ(death.killedBy, "Spike");
  EXPECT_GT(death.steps, 0);

  // A stop ground in the floor holds the character until it jumps.
  LevelRunOptions short_run;
  short_run.maxSteps = 100;
  const LevelRunResult timeOut = RunLevel(Level({{{4, 0}, 70}}), short_run);
  EXPECT_EQ(timeOut.outcome, RunOutcome::TimeOut);
  EXPECT_EQ(timeOut.steps, 100);

  // 180 / 10 gives kind 18, which the map generator refuses, so the level is never built.
  EXPECT_EQ(RunLevel(Level({{{3, 4}, 180}}), plain).outcome, RunOutcome::NotStarted) << "unknown tile kind";
  MapData noStart = Level({});
  noStart.mapTileDatas(1, 1) = kEmptyCell;
  EXPECT_EQ(RunLevel(noStart, plain).outcome, RunOutcome::NotStarted);
  EXPECT_NE(death.finalHash, timeOut.finalHash);
}

TEST(LevelRunner, AStepLimitUpToTheLargestCountKeepsTheRun) {
  const MapData level = Level({});
  LevelRunOptions plain;
  const LevelRunResult usual = RunLevel(level, plain);
  ASSERT_EQ(usual.outcome, RunOutcome::Win);
  for (int32_t limit : {1'789'569'560, std::numeric_limits<int32_t>::max()}) {
    SCOPED_TRACE(limit);
    LevelRunOptions wide;
    wide.maxSteps = limit;
    // A slower run needs more frames for the same step limit: at 0.35 a step takes 1 / 0.35, about
    // 2.86 times the frames of speed 1, so the frame limit grows well past the step limit.
    for (float speed : {1.0f, 0.35f}) {
      wide.timeScale = speed;
      const LevelRunResult result = RunLevel(level, wide);
      EXPECT_EQ(result.outcome, RunOutcome::Win) << RunOutcomeName(result.outcome);
      EXPECT_EQ(result.finalHash, usual.finalHash);
    }
  }
}

TEST(LevelRunner, MeasuresTheApproachToAGoalAndEndsARunThatStalls) {
  // A stop ground in the floor holds the character at x 4 until it jumps.
  const MapData held = Level({{{4, 0}, 70}});
  LevelRunOptions watch;
  watch.maxSteps = 600;
  // The goal is the middle of the exit cell: cell (14, 1) has its centre at (14.5, 1.5).
  watch.goalDistance = [](Vector2 at, int32_t) { return (at - Vector2(14.5f, 1.5f)).magnitude(); };
  const LevelRunResult full = RunLevel(held, watch);
  EXPECT_EQ(full.outcome, RunOutcome::TimeOut);
  EXPECT_EQ(full.steps, 600);
  // Standing over cell 4 puts the character near x 4.5, and 14.5 - 4.5 = 10.
  EXPECT_NEAR(full.closest, 10.0f, 0.6f) << "held at the stop ground";

  watch.stallSteps = 50;
  const LevelRunResult cut = RunLevel(held, watch);
  EXPECT_EQ(cut.outcome, RunOutcome::TimeOut);
  EXPECT_LT(cut.steps, 150) << "ended once it stood still";
  // Exact equality holds because the cut run is the beginning of the full one, and the full run
  // never came closer afterwards.
  EXPECT_EQ(cut.closest, full.closest);

  // A run that keeps coming closer is not cut, and a win stays a win.
  const LevelRunResult open = RunLevel(Level({}), watch);
  // The run ends as a win because the stall count restarts at each new least distance, and the end
  // of the game is checked before a stall.
  EXPECT_EQ(open.outcome, RunOutcome::Win);
  EXPECT_LT(open.closest, 1.0f) << "touched the exit";
}

}  // namespace
}  // namespace leapgrid
