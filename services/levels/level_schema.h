// The level server's tables (component "levels") and the common tables it
// uses, as ServiceComponents.
#pragma once

#include <vector>

#include "services/common/service_component.h"

namespace leapgrid::services::levels {

// "common" then "levels": what `serve` of the level server migrates.
const std::vector<ServiceComponent>& LevelServerComponents();

}  // namespace leapgrid::services::levels
