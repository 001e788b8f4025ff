#include "tools/level/search/solver.h"

#include <gtest/gtest.h>

#include <functional>

#include "level/tile_grid.h"

namespace leapgrid::level_search {
namespace {

// A pool with made-up runs: counts what it is asked to play.
class ScriptedPool final : public RunPool {
 public:
  explicit ScriptedPool(std::function<RunSummary(const TapList&)> play) : play_(std::move(play)) {}
  std::vector<RunSummary> RunAll(const std::vector<TapList>& tapLists) override {
    std::vector<RunSummary> out;
    for (const TapList& taps : tapLists) {
      played.push_back(taps);
      out.push_back(play_(taps));
    }
    return out;
  }
  std::vector<TapList> played;

 private:
  std::function<RunSummary(const TapList&)> play_;
};

RunSummary TimeOut(int32_t steps) { return {RunOutcome::TimeOut, steps, 0, 5.0f, {}}; }

TEST(Solver, NoRunStartsPastTheBudget) {
  struct Case {
    int32_t maxRuns;
    int32_t window;
    int32_t maxSteps;
  };
  // The last ones ask for windows far wider than the budget and than any run.
  for (const Case c : {Case{1, 60, 3000}, Case{7, 60, 3000}, Case{100, 60, 3000}, Case{50, 100000, 100000},
                       Case{5, 100000, 10}}) {
    SCOPED_TRACE(testing::Message() << c.maxRuns << " runs, window " << c.window);
    ScriptedPool pool([&](const TapList&) { return TimeOut(c.maxSteps); });
    const SolveResult result = Solve(pool, {c.maxRuns, c.window, c.maxSteps});
    EXPECT_FALSE(result.won);
    EXPECT_EQ(result.runs, static_cast<int32_t>(pool.played.size()));
    EXPECT_LE(result.runs, c.maxRuns);
    for (const TapList& taps : pool.played) {
      for (int32_t tick : taps) EXPECT_LE(tick, c.maxSteps) << "no tap after the last step";
    }
  }
}

TEST(Solver, TriesTapsBeforeADeathLatestFirstAndStopsAtTheFirstWin) {
  // Dies at step 50 without taps; a tap at tick 30 or earlier wins.
  ScriptedPool pool([](const TapList& taps) {
    if (taps.empty()) return RunSummary{RunOutcome::Death, 50, 0, 3.0f, {}};
    if (taps.back() <= 30) return RunSummary{RunOutcome::Win, 90, 0xABCDu, 0.0f, taps};
    return RunSummary{RunOutcome::Death, 50, 0, 2.0f, taps};
  });
  const SolveResult result = Solve(pool, {3000, 60, 3000});
  ASSERT_TRUE(result.won);
  EXPECT_EQ(result.win.ticks, TapList{30});
  EXPECT_EQ(result.win.finalHash, 0xABCDu);
  // The empty run, then ticks 48 down to 30.
  EXPECT_EQ(result.runs, 1 + (48 - 30 + 1));
  EXPECT_EQ(pool.played[1], TapList{48});
}

// Ground along the bottom, the start at x 1, the exit at x 14, spikes on the way.
MapData SpikeLevel() {
  MapData level;
  level.mapTileDatas = TileGrid(kMapWidth, kMapHeight);
  for (int x = 0; x < kMapWidth; ++x) level.mapTileDatas(x, 0) = 10;
  level.mapTileDatas(1, 1) = 20;
  level.mapTileDatas(14, 1) = 30;
  level.mapTileDatas(5, 1) = 40;
  level.mapTileDatas(10, 1) = 40;
  return level;
}

TEST(Solver, FindsTheSameWinWithOneWorkerOrSeveral) {
  const MapData level = SpikeLevel();
  const RunSetup setup{level, 1000, 400};
  InlineRunPool inlinePool(setup);
  const SolveResult alone = Solve(inlinePool, {3000, 60, 1000});
  ASSERT_TRUE(alone.won);
  EXPECT_EQ(alone.win.ticks.size(), 2u) << "one jump per spike";

  ForkedRunPool forked(setup, 3);
  const SolveResult together = Solve(forked, {3000, 60, 1000});
  EXPECT_EQ(together.runs, alone.runs);
  EXPECT_EQ(together.win, alone.win);

  // The winning taps win when played again.
  LevelRunOptions replay;
  replay.record = alone.win.ticks;
  const LevelRunResult again = RunLevel(level, replay);
  EXPECT_EQ(again.outcome, RunOutcome::Win);
  EXPECT_EQ(again.finalHash, alone.win.finalHash);
}

}  // namespace
}  // namespace leapgrid::level_search
