// An object of the scene: name, tag, layer, active flag, a Transform and an
// ordered list of components.
//
// Objects are made by their Scene (CreateGameObject, Instantiate) and owned by
// it; everything else holds a GameObject* for the moment or an ObjectHandle
// across frames. activeSelf is the object's own flag; activeInHierarchy is true
// when it and every ancestor are active. Only objects active in the hierarchy
// receive hooks (see component.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_object.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace leapgrid {

class Engine;
class Scene;

class GameObject final : public EngineObject {
 public:
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // "Untagged" until set. Tags are free text ("Ground", "Portal", ...).
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // 0 to 31; see layer_mask.h for names.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Deactivating runs OnDisable on the subtree's enabled components, stops
  // their routines and tells the scene's listeners (physics raises exit events
  // there). Activating wakes what never woke and runs OnEnable.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;
  ObjectHandle handle() { return ObjectHandle(this); }
  // True once Destroy was requested; the object is freed at the end of the frame.
  bool isDestroying() const { return destroying_; }

  // Creates a T with `args`, attaches it and, when the object is live and not
  // under construction, runs Awake and OnEnable at once. Copyable components
  // can be cloned with their object (Scene::Instantiate(original)).
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
      cloner = [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(c));
      };
    }
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), cloner);
    return ref;
  }

  // First component of type T (or derived), in the order added; null if none.
  // Components whose destruction is pending are still found until freed.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  // This object first, then descendants depth first. Without
  // `includeInactive`, objects not active in the hierarchy are skipped.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_) {
      if (T* t = GetComponent<T>()) return t;
    }
    for (int i = 0; i < transform_.childCount(); ++i) {
      if (T* t = transform_.GetChild(i)->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren(out, includeInactive);
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const GameObject& o = t->gameObject();
      if (!includeInactive && !o.activeInHierarchy_) continue;
      if (T* found = o.GetComponent<T>()) return found;
    }
    return nullptr;
  }

  int componentCount() const { return static_cast<int>(components_.size()); }
  Component& componentAt(int index) const { return *components_[static_cast<size_t>(index)]; }

 private:
  friend class Scene;
  friend class Component;
  friend class Transform;
  GameObject(Scene& scene, std::string name);

  void Attach(std::unique_ptr<Component> component, Component::Cloner cloner);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy_) {
      for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      }
    }
    for (int i = 0; i < transform_.childCount(); ++i) {
      transform_.GetChild(i)->gameObject().CollectInChildren(out, includeInactive);
    }
  }

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool constructing_ = false;  // made by a prefab builder or a clone that has not finished
  bool destroying_ = false;
  bool activePending_ = false;  // scratch for Scene::RefreshActive
  bool live_ = false;           // listeners were told it is enabled
  bool tearingDown_ = false;    // being destroyed: counts as inactive
  bool destroyHooksRun_ = false;
  bool freed_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Component's lookups need the complete GameObject.
template <class T>
T* Component::GetComponent() const {
  return gameObject().GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject().GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject().GetComponentInParent<T>(includeInactive);
}

}  // namespace leapgrid
