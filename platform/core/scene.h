// The scene: owner of every GameObject, maker of objects and prefab instances,
// and the place where destruction is deferred to the end of the frame.
//
// Objects live in one vector in creation order; that order is the update
// order, so it never depends on addresses. A scene is made by its Engine,
// which drives it through the frame loop (engine.h).
//
// Instantiation. Objects made by a prefab builder, or copied from an original,
// do not wake while the tree is being built: when the outermost Instantiate
// returns, Awake and OnEnable run over the whole new tree (object by object in
// hierarchy order, each component's Awake followed by its OnEnable), and
// Start follows before the components' first update. A builder may
// instantiate other prefabs; they wake together with the outer tree.
//
// Destruction. Destroy marks an object (and its subtree) or a component; at
// the end of the frame the scene runs OnDisable (if live), OnDestroy (if
// awake), tells its listeners and frees it. Until then the object is still
// there, updates as usual and isDestroying() is true; afterwards every handle
// to it reports it absent.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/vector.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/tween_manager.h"

namespace leapgrid {

class Engine;
class Time;

// Told when objects leave or enter the live part of the scene. The physics
// module listens to raise exit events for contacts of objects that went away.
// A listener must remove itself before it is destroyed.
class SceneListener {
 public:
  virtual ~SceneListener() = default;
  // The object became active in the hierarchy (after its components' OnEnable).
  virtual void OnObjectEnabled(GameObject& object) { (void)object; }
  // The object stopped being active in the hierarchy, by deactivation,
  // reparenting or destruction (after its components' OnDisable).
  virtual void OnObjectDisabled(GameObject& object) { (void)object; }
  // The object is about to be freed (after its components' OnDestroy).
  virtual void OnObjectDestroyed(GameObject& object) { (void)object; }
};

class Scene {
 public:
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  const Time& time() const;

  // A new, active, empty object at the origin (under `parent` when given).
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

  // An instance of the prefab registered under `name` (see prefab_registry.h),
  // placed under `parent` with the builder's local values. Null, with an error
  // in the log, when no prefab has that name.
  GameObject* Instantiate(std::string_view prefabName, Transform* parent = nullptr);
  // The same, placed at a world position and rotation.
  GameObject* Instantiate(std::string_view prefabName, Vector3 position, float rotation,
                          Transform* parent = nullptr);
  // A copy of `original` and its subtree: names, tags, layers, active flags,
  // local values and copies of every component (components must be copyable).
  // An inactive original gives an inactive copy that wakes when activated.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, Vector3 position, float rotation,
                          Transform* parent = nullptr);

  // Deferred to the end of the frame; null is ignored, repeats are harmless.
  void Destroy(GameObject* object);
  // Destroyed at the end of the first frame whose scaled time is later than
  // now + `delaySeconds` (at once, i.e. this frame's end, for delay <= 0).
  void Destroy(GameObject* object, float delaySeconds);
  void Destroy(Component* component);

  // First object active in the hierarchy with this name, in creation order.
  // A name with '/' is a path: "A/B/C" is C under B under an object A
  // anywhere; "/A/B" requires A to be a root. Every object on the path must
  // be active.
  GameObject* Find(std::string_view nameOrPath) const;
  // Objects active in the hierarchy with this tag, in creation order.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (!includeInactive && !o->activeInHierarchy()) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    std::vector<T*> one;
    for (const auto& o : objects_) {
      if (!includeInactive && !o->activeInHierarchy()) continue;
      o->GetComponents(one);
      out.insert(out.end(), one.begin(), one.end());
    }
    return out;
  }

  // Root objects in sibling order.
  const std::vector<GameObject*>& rootObjects() const { return roots_; }
  // Every object, in creation order (also the update order).
  size_t objectCount() const { return objects_.size(); }
  GameObject& objectAt(size_t index) const { return *objects_[index]; }

  // Routines owned by the scene itself rather than a component; they end
  // only when stopped, when they return, or with the scene.
  RoutineHandle StartRoutine(Routine routine) { return routines_.Start(std::move(routine)); }
  RoutineScheduler& routines() { return routines_; }
  TweenManager& tweens() { return tweens_; }

  void AddListener(SceneListener* listener);
  void RemoveListener(SceneListener* listener);

  // Changes whenever a parent, a component, an enabled flag or an active flag
  // may have changed anywhere in the scene: lookups that walk the hierarchy
  // (a collider's rigidbody, a selectable's canvas groups) keep their answer
  // while it stays the same.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // Grows whenever any transform of the scene moves, turns or scales: what
  // was worked out from the poses of the scene still holds while it stays.
  uint64_t transformStamp() const { return transformStamp_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  friend class Component;
  using Hook = void (Component::*)();

  Scene(Engine& engine, std::string name);

  GameObject& MakeObject(std::string name, Transform* parent);
  // Builds a registered prefab; `beforeWake` (may be empty) runs on the root
  // after the builder and before anything of the tree wakes.
  GameObject* BuildPrefab(std::string_view prefabName, Transform* parent,
                          const std::function<void(GameObject&)>& beforeWake);
  GameObject& CloneTree(const GameObject& original, Transform* parent, class CloneMap& map);
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();
  void Place(GameObject& object, Vector3 position, float rotation);

  void NoteHierarchyChanged() { ++hierarchyVersion_; }
  uint64_t NextTransformStamp() { return ++transformStamp_; }

  // Hook plumbing.
  void OnComponentAttached(GameObject& object, Component& component);
  void OnComponentEnabledChanged(Component& component);
  void RefreshActive(GameObject& root);
  void WakeTree(GameObject& root);
  void Wake(Component& component);
  void GoLive(Component& component);
  void GoDormant(Component& component);
  void QueueStart(Component& component);
  void MarkDestroying(GameObject& object);

  // Root list upkeep for Transform.
  void AddRoot(GameObject& object) { roots_.push_back(&object); }
  void RemoveRoot(GameObject& object);
  int RootIndexOf(const GameObject& object) const;
  void SetRootIndex(GameObject& object, int index);

  // Frame phases, driven by Engine.
  void RunStarts();
  // The components a per-frame hook may still have work for, in dispatch
  // order (objects in creation order, each object's components in order):
  // every started component whose hook was not found empty yet, active or
  // not. Made again after a component came, started or went (`version`).
  struct HookList {
    uint64_t version = 0;
    std::vector<Component*> components;
  };
  void Dispatch(Hook hook, uint8_t idleBit, HookList& list);
  void DispatchFixedUpdate() { Dispatch(&Component::FixedUpdate, Component::kIdleFixedUpdate, fixedUpdateList_); }
  void DispatchUpdate() { Dispatch(&Component::Update, Component::kIdleUpdate, updateList_); }
  void DispatchLateUpdate() { Dispatch(&Component::LateUpdate, Component::kIdleLateUpdate, lateUpdateList_); }
  void NoteComponentsChanged() { ++componentsVersion_; }
  void RunDelayedDestroys();
  void FlushDestroyed();
  void DestroyAll();

  Engine* engine_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<SceneListener*> listeners_;
  std::vector<GameObject*> wakeAfterConstruction_;
  std::vector<Handle<Component>> startQueue_;
  std::vector<Handle<Component>> startBatch_;
  std::vector<ObjectHandle> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  struct DelayedDestroy {
    ObjectHandle object;
    double dueTime;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  RoutineScheduler routines_;
  TweenManager tweens_;
  int constructionDepth_ = 0;
  uint64_t hierarchyVersion_ = 1;
  uint64_t transformStamp_ = 0;
  uint64_t componentsVersion_ = 1;
  HookList fixedUpdateList_;
  HookList updateList_;
  HookList lateUpdateList_;
  bool flushing_ = false;
};

}  // namespace leapgrid
