/*
 * Returns the two server addresses from the build settings and the current time as a decimal
 * string.
 */
#include "app/online/stats_server_address.h"

#include "build_settings.h"
#include "platform/base/date_time.h"

namespace leapgrid {

std::string StatsServerUrl() { return build::kStatsServerUrl; }
std::string StatsTestServerUrl() { return build::kStatsTestServerUrl; }
std::string FileTimeNow() { return std::to_string(DateTime::Now().ToFileTimeUtc()); }

}  // namespace leapgrid
