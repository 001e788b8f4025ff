/*
 * Turns clock readings into capped, scaled frame deltas and banks the scaled time in an
 * accumulator that is spent in whole fixed steps; the getters switch to fixed-step values between
 * BeginFixedStep and EndFixedStep.
 */
#include "platform/core/time.h"

#include <algorithm>
#include <cmath>

#include "platform/core/assert.h"
#include "platform/core/clock.h"

namespace leapgrid {
namespace {

// Frame lengths such as 1/60 s do not add up exactly in binary; without this
// slack, 60 frames at scale 1 could yield 49 steps instead of 50.
constexpr double kStepSlack = 1e-9;

}  // namespace

Time::Time(const Clock& clock) : clock_(&clock), start_(clock.Now()), lastFrame_(start_) {}

float Time::deltaTime() const { return inFixedStep_ ? fixedDeltaTime() : static_cast<float>(delta_); }

double Time::timeAsDouble() const { return inFixedStep_ ? fixedTimeAsDouble() : time_; }

double Time::realtimeSinceStartupAsDouble() const { return clock_->Now() - start_; }

void Time::SetTimeScale(float scale) {
  LEAPGRID_ASSERT(std::isfinite(scale) && scale >= 0.0f, "time scale must be finite and not negative");
  timeScale_ = scale;
}

void Time::SetMaximumDeltaTime(float seconds) {
  LEAPGRID_ASSERT(seconds > 0.0f, "maximum delta time must be positive");
  maximumDeltaTime_ = seconds;
}

void Time::BeginFrame() {
  double now = clock_->Now();
  double real = std::max(0.0, now - lastFrame_);
  // Moves on by the full interval, so time cut off by the cap is dropped, not made up in later
  // frames.
  lastFrame_ = now;
  ++frameCount_;
  unscaledDelta_ = std::min(real, static_cast<double>(maximumDeltaTime_));
  delta_ = unscaledDelta_ * static_cast<double>(timeScale_);
  unscaledTime_ += unscaledDelta_;
  time_ += delta_;
  accumulator_ += delta_;
}

int Time::TakeFixedSteps() {
  int steps = 0;
  while (accumulator_ + kStepSlack >= kFixedStep) {
    // The slack may leave the accumulator a hair below zero, which later deltas repay.
    accumulator_ -= kFixedStep;
    ++steps;
  }
  return steps;
}

void Time::BeginFixedStep() {
  // Counted before the step runs, so the first step already sees fixedTime() at 0.02.
  ++fixedStepCount_;
  inFixedStep_ = true;
}

}  // namespace leapgrid
