// Plays many candidate tap lists of one level and sums up each run.
//
// InlineRunPool plays them one after the other in this process. ForkedRunPool
// plays them in worker processes forked once at its creation, so runs go on
// every core although the simulation keeps state in statics; a worker runs
// one list at a time and answers over a pipe. Every run starts from a fresh
// game, so the summaries never depend on the pool or the number of workers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "level/map_data.h"
#include "platform/base/vector.h"
#include "play/sim/level_runner.h"

namespace leapgrid::level_search {

// What the search keeps of one run.
struct RunSummary {
  RunOutcome outcome = RunOutcome::NotStarted;
  int32_t steps = 0;
  uint64_t finalHash = 0;
  // Closest approach of the character to the goal during the run (GoalField).
  float closest = 0.0f;
  std::vector<int32_t> ticks;

  bool operator==(const RunSummary&) const = default;
};

using TapList = std::vector<int32_t>;

class RunPool {
 public:
  virtual ~RunPool() = default;
  // One summary per tap list, in the same order.
  virtual std::vector<RunSummary> RunAll(const std::vector<TapList>& tapLists) = 0;
};

// Plays `level` with live taps, at most `maxSteps` steps per run, measuring
// the approach to the goal of its GoalField; a run that has come no closer for
// `stallSteps` steps (0: never) ends as timed out.
struct RunSetup {
  MapData level;
  int32_t maxSteps = 3000;
  int32_t stallSteps = 0;
};

RunSummary RunOnce(const RunSetup& setup, const TapList& taps);

class InlineRunPool final : public RunPool {
 public:
  explicit InlineRunPool(RunSetup setup) : setup_(std::move(setup)) {}
  std::vector<RunSummary> RunAll(const std::vector<TapList>& tapLists) override;

 private:
  RunSetup setup_;
};

// Forks `workers` (at least 1) processes; they end when the pool is destroyed.
// Throws std::runtime_error when a worker cannot be started or stops early.
class ForkedRunPool final : public RunPool {
 public:
  ForkedRunPool(const RunSetup& setup, int32_t workers);
  ~ForkedRunPool() override;
  ForkedRunPool(const ForkedRunPool&) = delete;
  ForkedRunPool& operator=(const ForkedRunPool&) = delete;

  std::vector<RunSummary> RunAll(const std::vector<TapList>& tapLists) override;

 private:
  struct Worker {
    int pid = -1;
    int toWorker = -1;
    int fromWorker = -1;
  };
  std::vector<Worker> workers_;
};

// The pool for `jobs` parallel runs: inline for 1, forked above.
std::unique_ptr<RunPool> MakeRunPool(RunSetup setup, int32_t jobs);

}  // namespace leapgrid::level_search
