// Frame durations of a run, summed up for the operator (`leapgrid
// --frame-report`): how many frames, the longest and when it came, the 99th
// percentile and how many took longer than a budget.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace leapgrid {

class FrameTimes {
 public:
  // Frames longer than this are counted apart: at 60 Hz a frame this long is
  // a visible hitch.
  static constexpr double kBudgetSeconds = 0.050;

  void Add(double seconds) { seconds_.push_back(seconds); }
  int64_t count() const { return static_cast<int64_t>(seconds_.size()); }
  // Zero when there is no frame.
  double longest() const;
  // 1-based number of the longest frame, or 0.
  int64_t longestFrame() const;
  double Percentile(double fraction) const;
  int64_t overBudget() const;
  // One line, e.g. "frames 3600, longest 12.3 ms (frame 41), p99 4.1 ms, 0 over 50 ms".
  std::string Summary() const;

 private:
  std::vector<double> seconds_;
};

}  // namespace leapgrid
