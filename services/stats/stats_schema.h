// The statistics server's tables (component "stats"): installations seen
// online, redeem codes and their redemptions, web leaderboards and entries.
#pragma once

#include "services/common/service_component.h"

namespace leapgrid::services::stats {

ServiceComponent StatsComponent();

}  // namespace leapgrid::services::stats
