/*
 * Returns monotonic time as seconds in a double, so fractions of seconds survive.
 */
#include "platform/core/clock.h"

namespace leapgrid {

double SteadyClock::Now() const {
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace leapgrid
