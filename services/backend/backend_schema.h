// The backend's tables as one service component.
#pragma once

#include "services/common/service_component.h"

namespace leapgrid::services::backend {

ServiceComponent BackendComponent();

}  // namespace leapgrid::services::backend
