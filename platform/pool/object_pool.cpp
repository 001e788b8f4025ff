/*
 * Reuses copies of a template object instead of making a new one for each use. An instance's
 * handle sits in free_ while it sleeps and in spawned_ while it is in use; Spawn and Despawn move
 * it between the two. Instances can also be destroyed from outside the pool, so handles may go
 * dead and are checked before their objects are used. PoolRegistry finds pools by key and destroys
 * a pool's instances when it lets go of it.
 */
#include "platform/pool/object_pool.h"

#include <algorithm>
#include <utility>

#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace leapgrid {
namespace {

// An object marked for destruction counts as dead even while its handle still resolves.
bool Live(const ObjectHandle& handle) {
  const GameObject* o = handle.Get();
  return o && !o->isDestroying();
}

int CountLive(const std::vector<ObjectHandle>& list) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), Live));
}

void DropDead(std::vector<ObjectHandle>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const ObjectHandle& h) { return !Live(h); }), list.end());
}

}  // namespace

ObjectPool::ObjectPool(std::string key, GameObject& prefab, Transform* parent, int preallocate)
    : key_(std::move(key)), prefab_(&prefab), parent_(parent) {
  // Must come before Preallocate, since the copies take over the template's inactive state. The
  // object passed in is itself put to sleep.
  prefab.SetActive(false);
  Preallocate(preallocate);
}

GameObject* ObjectPool::MakeInstance(Transform* parent) {
  GameObject* prefab = prefab_.Get();
  if (!prefab || prefab->isDestroying()) {
    log::Error("Object pool " + key_ + ": its template no longer exists");
    return nullptr;
  }
  // The template is inactive, so the copy stays asleep until it is spawned.
  return &prefab->scene().Instantiate(*prefab, parent);
}

void ObjectPool::Preallocate(int count) {
  for (int i = 0; i < count; ++i) {
    GameObject* instance = MakeInstance(parent_.Get());
    // The template is gone, so further tries would only log the same error.
    if (!instance) return;
    free_.push_back(instance->handle());
  }
}

// Takes the latest returned instance first and throws away dead handles on the way. An empty list
// means a new copy, so the pool has no upper limit.
GameObject* ObjectPool::TakeFree() {
  while (!free_.empty()) {
    ObjectHandle h = free_.back();
    free_.pop_back();
    if (Live(h)) return h.Get();
  }
  return MakeInstance(parent_.Get());
}

GameObject* ObjectPool::Spawn() {
  GameObject* instance = TakeFree();
  if (!instance) return nullptr;
  // Instances destroyed without Despawn would otherwise pile up in this list.
  DropDead(spawned_);
  spawned_.push_back(instance->handle());
  instance->SetActive(true);
  Tell(*instance, true);
  return instance;
}

GameObject* ObjectPool::Spawn(Vector3 position, float rotation, Transform* parent) {
  GameObject* instance = TakeFree();
  if (!instance) return nullptr;
  DropDead(spawned_);
  spawned_.push_back(instance->handle());
  Transform& t = instance->transform();
  Transform* target = parent ? parent : parent_.Get();
  if (t.parent() != target) t.SetParent(target);
  // Placed after the parent change and before SetActive, so whatever runs on waking sees the final
  // pose.
  t.SetPosition(position);
  t.SetRotation(rotation);
  instance->SetActive(true);
  Tell(*instance, true);
  return instance;
}

bool ObjectPool::Despawn(GameObject& object) {
  auto it = std::find_if(spawned_.begin(), spawned_.end(),
                         [&](const ObjectHandle& h) { return h.id() == object.objectId(); });
  // Also covers an object already despawned, so a second call cannot put it into free_ twice.
  if (it == spawned_.end()) return false;
  spawned_.erase(it);
  if (object.isDestroying()) return true;  // going anyway; nothing to take back
  object.SetActive(false);
  free_.push_back(object.handle());
  Tell(object, false);
  return true;
}

bool ObjectPool::IsSpawned(const GameObject& object) const {
  return std::any_of(spawned_.begin(), spawned_.end(),
                     [&](const ObjectHandle& h) { return h.id() == object.objectId() && Live(h); });
}

int ObjectPool::countSpawned() const { return CountLive(spawned_); }
int ObjectPool::countDespawned() const { return CountLive(free_); }

void ObjectPool::DestroyInstances() {
  for (auto* list : {&spawned_, &free_}) {
    for (const ObjectHandle& h : *list) {
      if (GameObject* o = h.Get()) o->scene().Destroy(o);
    }
    list->clear();
  }
}

// Listeners are gathered before the first is called, so one that changes the hierarchy does not
// disturb the search. Spawned objects are already awake here, despawned ones already asleep.
void ObjectPool::Tell(GameObject& object, bool spawned) {
  std::vector<PoolListener*> listeners;
  object.GetComponentsInChildren(listeners, true);
  for (PoolListener* listener : listeners) {
    if (spawned) {
      listener->OnSpawned(object, *this);
    } else {
      listener->OnDespawned(object, *this);
    }
  }
}

std::shared_ptr<ObjectPool> PoolRegistry::Create(std::string key, GameObject& prefab, Transform* parent,
                                                 int preallocate) {
  // Checked before the pool is built, because its constructor deactivates the template and makes
  // copies. A taken key leaves both the template and the existing pool alone.
  if (pools_.find(key) != pools_.end()) return nullptr;
  auto pool = std::make_shared<ObjectPool>(key, prefab, parent, preallocate);
  pools_.emplace(std::move(key), pool);
  return pool;
}

ObjectPool* PoolRegistry::Find(std::string_view key) const {
  auto it = pools_.find(key);
  return it == pools_.end() ? nullptr : it->second.get();
}

bool PoolRegistry::Remove(std::string_view key) {
  auto it = pools_.find(key);
  if (it == pools_.end()) return false;
  // The entry leaves the map first, so Find no longer returns the pool while its instances are
  // destroyed; this pointer keeps it alive meanwhile.
  std::shared_ptr<ObjectPool> pool = std::move(it->second);
  pools_.erase(it);
  pool->DestroyInstances();
  return true;
}

void PoolRegistry::Clear() {
  auto pools = std::move(pools_);
  // A moved-from map is not guaranteed to be empty.
  pools_.clear();
  for (auto& [key, pool] : pools) pool->DestroyInstances();
}

}  // namespace leapgrid
