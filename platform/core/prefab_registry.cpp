/*
 * Keeps one builder per name in an ordered map whose transparent comparison accepts a string_view
 * directly.
 */
#include "platform/core/prefab_registry.h"

#include <utility>

namespace leapgrid {

bool PrefabRegistry::Register(std::string name, Builder builder) {
  auto [it, inserted] = builders_.insert_or_assign(std::move(name), std::move(builder));
  (void)it;
  return inserted;
}

bool PrefabRegistry::Unregister(std::string_view name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) return false;
  builders_.erase(it);
  return true;
}

// The pointer leads into the map, so it lasts until the name is unregistered.
const PrefabRegistry::Builder* PrefabRegistry::Find(std::string_view name) const {
  auto it = builders_.find(name);
  return it == builders_.end() ? nullptr : &it->second;
}

}  // namespace leapgrid
