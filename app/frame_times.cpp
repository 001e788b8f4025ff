/*
 * Works out the figures of a run from its frame durations, kept in seconds and in the order they
 * were added. Each figure is computed afresh by going through the list, and an empty run gives
 * zeros. Summary puts them in one line, in milliseconds.
 */
#include "app/frame_times.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

namespace leapgrid {

double FrameTimes::longest() const {
  return seconds_.empty() ? 0.0 : *std::max_element(seconds_.begin(), seconds_.end());
}

// Of equally long frames the first is reported, as max_element returns the earliest.
int64_t FrameTimes::longestFrame() const {
  if (seconds_.empty()) return 0;
  return std::distance(seconds_.begin(), std::max_element(seconds_.begin(), seconds_.end())) + 1;
}

double FrameTimes::Percentile(double fraction) const {
  if (seconds_.empty()) return 0.0;
  // Sorted in a copy, because nth_element reorders its input and longestFrame needs the order of
  // arrival.
  std::vector<double> sorted = seconds_;
  // The rank is rounded down: 300 frames at 0.99 give 0.99 * 299 = 296.01, so index 296. The empty
  // check above keeps size() - 1 from wrapping round.
  const auto at = static_cast<size_t>(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size() - 1));
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
  return sorted[at];
}

int64_t FrameTimes::overBudget() const {
  return std::count_if(seconds_.begin(), seconds_.end(), [](double s) { return s > kBudgetSeconds; });
}

std::string FrameTimes::Summary() const {
  return fmt::format("frames {}, longest {:.1f} ms (frame {}), p99 {:.1f} ms, {} over {:.0f} ms", count(),
                     longest() * 1e3, longestFrame(), Percentile(0.99) * 1e3, overBudget(), kBudgetSeconds * 1e3);
}

}  // namespace leapgrid
