// Object pools: copies of one template object handed out and taken back
// instead of being created and destroyed, for short-lived frequent objects
// (bullets, sound effect sources).
//
// An ObjectPool belongs to one template, a scene object the pool keeps
// inactive; instances are copies of it (Scene::Instantiate(original)), so
// every component of the template must be copyable. Spawn activates a free
// instance (making a new one when none is free) and tells the instance's
// PoolListener components; Despawn deactivates it and puts it back. An
// instance that was destroyed by someone else simply drops out of the pool.
//
// PoolRegistry keys pools by name: one pool per key.
//
// Pools refer to objects through handles only, so a pool outliving its scene
// is harmless: it then spawns nothing (logged) and destroys nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/vector.h"
#include "platform/core/handle.h"

namespace leapgrid {

class GameObject;
class ObjectPool;
class Transform;

// Mixed into components of pooled objects that want to hear about their
// pool. Every listener of the instance's tree hears every spawn and despawn,
// after the instance was activated or deactivated.
class PoolListener {
 public:
  virtual ~PoolListener() = default;
  virtual void OnSpawned(GameObject& target, ObjectPool& sender) {
    (void)target;
    (void)sender;
  }
  virtual void OnDespawned(GameObject& target, ObjectPool& sender) {
    (void)target;
    (void)sender;
  }
};

class ObjectPool : public std::enable_shared_from_this<ObjectPool> {
 public:
  // Deactivates `prefab` and makes `preallocate` instances under `parent` (a
  // root when null; it must be in the template's scene). Pools live in
  // shared pointers (PoolRegistry::Create), so listeners may keep weak ones.
  ObjectPool(std::string key, GameObject& prefab, Transform* parent, int preallocate);
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  const std::string& key() const { return key_; }
  // Null once the template is gone.
  GameObject* prefab() const { return prefab_.Get(); }
  Transform* parent() const { return parent_.Get(); }

  // A free instance, activated, left where it is (a new one is made under
  // parent()). Null, logged, when the template no longer exists.
  GameObject* Spawn();
  // The same, moved under `parent` (parent() when null) and placed at a world
  // position and rotation before it is activated.
  GameObject* Spawn(Vector3 position, float rotation, Transform* parent = nullptr);
  // Deactivates a spawned instance and takes it back. False, and nothing
  // happens, for an object that is not a spawned instance of this pool
  // (already returned, or never from here).
  bool Despawn(GameObject& object);

  bool IsSpawned(const GameObject& object) const;
  // Live instances handed out and not returned.
  int countSpawned() const;
  // Live instances waiting in the pool.
  int countDespawned() const;
  int countAll() const { return countSpawned() + countDespawned(); }

  // Makes `count` more free instances now.
  void Preallocate(int count);
  // Destroys every instance, handed out or not (deferred, as every Destroy).
  // The template is left alone.
  void DestroyInstances();

 private:
  GameObject* MakeInstance(Transform* parent);
  GameObject* TakeFree();
  void Tell(GameObject& object, bool spawned);

  std::string key_;
  ObjectHandle prefab_;
  Handle<Transform> parent_;
  std::vector<ObjectHandle> spawned_;
  std::vector<ObjectHandle> free_;
};

class PoolRegistry {
 public:
  PoolRegistry() = default;
  PoolRegistry(const PoolRegistry&) = delete;
  PoolRegistry& operator=(const PoolRegistry&) = delete;

  // A new pool under `key`; null, and nothing made, when the key is taken.
  std::shared_ptr<ObjectPool> Create(std::string key, GameObject& prefab, Transform* parent, int preallocate);
  ObjectPool* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // Destroys the pool's instances and forgets the key; false when unknown.
  bool Remove(std::string_view key);
  // Forgets every pool, destroying the instances of those whose scene still lives.
  void Clear();
  size_t size() const { return pools_.size(); }

 private:
  std::map<std::string, std::shared_ptr<ObjectPool>, std::less<>> pools_;
};

}  // namespace leapgrid
