// Every component of leapgrid-services, in migration and export order: what
// each command migrates at start-up and what export, import and counts cover.
#pragma once

#include <vector>

#include "services/common/service_component.h"

namespace leapgrid::services::app {

const std::vector<ServiceComponent>& AllComponents();

}  // namespace leapgrid::services::app
