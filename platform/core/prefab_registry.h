// Object templates (prefabs) registered by name.
//
// A prefab is a builder function that fills a fresh root object with
// components and children, setting their fields the way a template's saved
// values would be set. Scene::Instantiate(name) creates the root (named after
// the prefab), runs the builder and only then wakes the whole tree, so Awake
// sees every field already set.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace leapgrid {

class GameObject;

class PrefabRegistry {
 public:
  using Builder = std::function<void(GameObject& root)>;

  // Registers or replaces; returns false when the name was already taken.
  bool Register(std::string name, Builder builder);
  bool Unregister(std::string_view name);
  bool Contains(std::string_view name) const { return builders_.find(name) != builders_.end(); }
  // Null when unknown.
  const Builder* Find(std::string_view name) const;

 private:
  std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace leapgrid
