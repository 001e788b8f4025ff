// For tests that count requests up to a throttle's limit against the real
// program: the throttles count in fixed windows that all start on a multiple
// of ten minutes of UTC time, so a test that began just before such a moment
// would see its count start again halfway. Waiting for the next window when
// too little of the current one is left keeps the count whole.
#pragma once

#include <chrono>
#include <thread>

namespace leapgrid::services::testing {

// Every throttle window (ten minutes or an hour) starts on a multiple of this.
inline constexpr std::chrono::seconds kThrottleWindowGrain{600};

// Returns when at least `needed` is left before the next window starts.
inline void WaitForRoomInThrottleWindow(std::chrono::seconds needed = std::chrono::seconds(45)) {
  using Clock = std::chrono::system_clock;
  const auto intoWindow = std::chrono::duration_cast<std::chrono::seconds>(Clock::now().time_since_epoch()) %
                          kThrottleWindowGrain;
  const auto left = kThrottleWindowGrain - intoWindow;
  if (left < needed) std::this_thread::sleep_for(left + std::chrono::seconds(1));
}

}  // namespace leapgrid::services::testing
