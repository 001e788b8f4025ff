// Maps the objects of an original tree to their copies while a tree is cloned.
//
// Scene::Instantiate(original) copies every component with its copy
// constructor, so a component's references into its own tree still name the
// original's objects. Components that keep such references override
// Component::OnCloned and map them here; references outside the cloned tree
// map to themselves.
#pragma once

#include <unordered_map>

#include "platform/core/engine_object.h"

namespace leapgrid {

class CloneMap {
 public:
  template <class T>
  T* Map(T* original) const {
    if (!original) return nullptr;
    auto it = map_.find(static_cast<const EngineObject*>(original));
    return it == map_.end() ? original : static_cast<T*>(it->second);
  }

  void Add(const EngineObject& original, EngineObject& copy) { map_[&original] = &copy; }

 private:
  // Keyed by address for lookup only; nothing iterates it, so order never leaks.
  std::unordered_map<const EngineObject*, EngineObject*> map_;
};

}  // namespace leapgrid
