// Game time, real time and the fixed step.
//
// Each frame the engine reads its Clock once. The real interval since the last
// frame, capped at maximumDeltaTime (so a long stall, such as a blocking
// network call, does not unleash hundreds of fixed steps), is
// unscaledDeltaTime; times the time scale it is deltaTime. Scaled time feeds
// an accumulator that is spent in fixed steps of exactly kFixedStep: the time
// scale changes how many steps run per frame, never their length, which is
// what lets a replay of jump steps reproduce a run bit for bit. At scale 0
// (paused) no fixed step runs and scaled time stands still, while real time
// and realtimeSinceStartup go on.
//
// Inside a fixed step, deltaTime() is the fixed step and time() is fixedTime(),
// so code in the fixed step never sees frame timing.
#pragma once

#include <cstdint>

namespace leapgrid {

class Clock;

// The fixed step, in seconds. A constant of the project: recordings and
// replays alike use it.
inline constexpr double kFixedStep = 0.02;

class Time {
 public:
  explicit Time(const Clock& clock);
  Time(const Time&) = delete;
  Time& operator=(const Time&) = delete;

  float deltaTime() const;
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  // Scaled seconds since start (fixedTime() inside a fixed step).
  float time() const { return static_cast<float>(timeAsDouble()); }
  double timeAsDouble() const;
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double unscaledTimeAsDouble() const { return unscaledTime_; }
  // Scaled time the fixed simulation has reached, the step being run
  // included: fixedStepCount() * kFixedStep.
  float fixedTime() const { return static_cast<float>(fixedTimeAsDouble()); }
  double fixedTimeAsDouble() const { return static_cast<double>(fixedStepCount_) * kFixedStep; }
  float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }
  // Fixed steps run since start; the step being run counts.
  int64_t fixedStepCount() const { return fixedStepCount_; }
  // Real seconds since the engine started, read live from the clock (not
  // capped, not scaled): what real-time waits measure.
  float realtimeSinceStartup() const { return static_cast<float>(realtimeSinceStartupAsDouble()); }
  double realtimeSinceStartupAsDouble() const;
  // Frames begun since start; 1 during the first frame.
  int frameCount() const { return frameCount_; }
  bool inFixedTimeStep() const { return inFixedStep_; }

  float timeScale() const { return timeScale_; }
  // Takes effect from the next frame. Must be finite and >= 0.
  void SetTimeScale(float scale);
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds);

 private:
  friend class Engine;
  void BeginFrame();
  // Spends the accumulator; returns how many fixed steps this frame runs.
  int TakeFixedSteps();
  void BeginFixedStep();
  void EndFixedStep() { inFixedStep_ = false; }

  const Clock* clock_;
  double start_;
  double lastFrame_;
  double unscaledDelta_ = 0.0;
  double delta_ = 0.0;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double accumulator_ = 0.0;
  int64_t fixedStepCount_ = 0;
  int frameCount_ = 0;
  float timeScale_ = 1.0f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  bool inFixedStep_ = false;
};

}  // namespace leapgrid
