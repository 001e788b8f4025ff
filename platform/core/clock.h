// Where the engine reads "now" for real (unscaled) time.
//
// The game runs on SteadyClock; tests run on ManualClock and advance it
// themselves (1/60 s per frame by convention), so "wait 5 s of real time"
// takes no real time and every run of a test sees the same numbers.
#pragma once

#include <chrono>

namespace leapgrid {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a monotonic scale; only differences matter.
  virtual double Now() const = 0;
};

class SteadyClock final : public Clock {
 public:
  double Now() const override;
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(double start = 0.0) : now_(start) {}
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double now) { now_ = now; }

 private:
  double now_;
};

// The frame length tests use with ManualClock.
inline constexpr double kTestFrameSeconds = 1.0 / 60.0;

}  // namespace leapgrid
