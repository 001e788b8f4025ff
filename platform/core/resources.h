// Named assets of the build (catalogues, level lists, sprite tables), loaded by
// name the way game code asks for them ("TileItemSO", "MapDataSO").
//
// Content loaders Add typed assets at start-up; Load<T> hands out shared
// references. Loading a name that is missing, or asking for the wrong type,
// gives null, so the caller decides how to fail.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace leapgrid {

class Resources {
 public:
  template <class T>
  void Add(std::string name, std::shared_ptr<T> asset) {
    assets_.insert_or_assign(std::move(name), Entry{std::type_index(typeid(T)), std::move(asset)});
  }
  template <class T>
  std::shared_ptr<T> Load(std::string_view name) const {
    auto it = assets_.find(name);
    if (it == assets_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(it->second.asset);
  }
  bool Contains(std::string_view name) const { return assets_.find(name) != assets_.end(); }
  bool Remove(std::string_view name) {
    auto it = assets_.find(name);
    if (it == assets_.end()) return false;
    assets_.erase(it);
    return true;
  }

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> asset;
  };
  std::map<std::string, Entry, std::less<>> assets_;
};

}  // namespace leapgrid
