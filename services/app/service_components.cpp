/*
 * Builds the component list once, on the first call, and hands out that same constant list from
 * then on; levels come first, then stats, then backend.
 */
#include "services/app/service_components.h"

#include "services/backend/backend_schema.h"
#include "services/levels/level_schema.h"
#include "services/stats/stats_schema.h"

namespace leapgrid::services::app {

const std::vector<ServiceComponent>& AllComponents() {
  static const std::vector<ServiceComponent> components = [] {
    std::vector<ServiceComponent> all = levels::LevelServerComponents();
    all.push_back(stats::StatsComponent());
    all.push_back(backend::BackendComponent());
    return all;
  }();
  return components;
}

}  // namespace leapgrid::services::app
