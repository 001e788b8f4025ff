// The daily rollover, run by game control at its first-active step.
//
// On the first start of a new day lives below OverrideGameData.origHealth
// are raised to it; on any other day than the stored one the daily ad
// counters start again. A clock set back to an earlier day resets the
// counters but gives no lives.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/base/date_time.h"

namespace leapgrid {

// Raises the lives to the given level and saves the player: game control's
// lives change. When empty, the lives are set directly and the player saved.
using RaiseHealthTo = std::function<void(int32_t health)>;

// `today` is the local date (its time of day is ignored). Returns true when
// the stored day was another day.
bool DailyRollover(DateTime today, const RaiseHealthTo& raiseHealthTo = {});
inline bool DailyRollover(const RaiseHealthTo& raiseHealthTo = {}) {
  return DailyRollover(DateTime::Today(), raiseHealthTo);
}

}  // namespace leapgrid
