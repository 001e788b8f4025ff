/*
 * Keeps two tables in step: objectPool holds the pools, registeredNames the names, each with a
 * handle to the holder of a template loaded by address. Both AddPoolObject forms skip a live name
 * or drop a stale one, then end in Register, while Spawn asks the pool alone. Removal and Reset
 * destroy a holder through its handle; a scene template is stored with an empty handle and so is
 * not destroyed that way.
 */
#include "play/pool/object_pool_manager.h"

#include <utility>

#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "play/pool/pool_object_control.h"

namespace leapgrid {

// A missing pool, a missing template and a template already marked for destruction all count as
// stale.
bool ObjectPoolManager::IsStale(std::string_view pathName) {
  ObjectPool* existing = objectPool.Find(pathName);
  GameObject* prefab = existing ? existing->prefab() : nullptr;
  return !prefab || prefab->isDestroying();
}

bool ObjectPoolManager::IsRegistered(std::string_view pathName) {
  return registeredNames.contains(pathName) && !IsStale(pathName);
}

// True means the name was cleared from both tables and the caller may go on to register it.
bool ObjectPoolManager::DropIfStale(const std::string& pathName) {
  if (!IsStale(pathName)) return false;
  log::Warning("AddPoolObject: " + pathName + " | Stale");
  objectPool.Remove(pathName);
  registeredNames.erase(pathName);
  return true;
}

void ObjectPoolManager::Register(const std::string& pathName, GameObject& prefab, Transform* parent,
                                 int preallocateAmount, ObjectHandle loaded) {
  prefab.SetActive(false);
  // A control already on the template is reused, but its origParent is overwritten either way.
  PoolObjectControl* control = prefab.GetComponent<PoolObjectControl>();
  if (!control) control = &prefab.AddComponent<PoolObjectControl>();
  control->origParent = parent;
  objectPool.Create(pathName, prefab, parent, preallocateAmount);
  registeredNames.insert_or_assign(pathName, loaded);
}

void ObjectPoolManager::AddPoolObject(const std::string& pathName, GameObject* prefab, Transform* parent,
                                      int preallocateAmount) {
  // The name is looked up first because IsStale is also true for an unknown name, which would log
  // a false warning on each first registration.
  if (registeredNames.contains(pathName) && !DropIfStale(pathName)) return;
  if (!prefab) {
    log::Error("AddPoolObject: " + pathName + " has no template");
    return;
  }
  Register(pathName, *prefab, parent, preallocateAmount, ObjectHandle());
}

void ObjectPoolManager::AddPoolObject(const std::string& addressablePath, Transform* parent, int preallocateAmount) {
  if (registeredNames.contains(addressablePath) && !DropIfStale(addressablePath)) return;
  if (!parent) {
    log::Error("AddPoolObject: " + addressablePath + " needs a parent to load its template into");
    return;
  }
  Scene& scene = parent->gameObject().scene();
  // Loaded under an inactive holder so that the template never wakes; the
  // holder is what a release destroys.
  GameObject& holder = scene.CreateGameObject(addressablePath + " (pool template)");
  holder.SetActive(false);
  GameObject* prefab = scene.Instantiate(addressablePath, &holder.transform());
  if (!prefab) {
    // Nothing is registered yet, so no later removal or Reset would find this holder.
    scene.Destroy(&holder);
    log::Error("AddPoolObject: " + addressablePath + " could not be loaded");
    return;
  }
  Register(addressablePath, *prefab, parent, preallocateAmount, holder.handle());
}

void ObjectPoolManager::RemovePoolObject(const std::string& pathName) {
  auto it = registeredNames.find(pathName);
  if (it == registeredNames.end()) {
    log::Info("RemovePoolObject: " + pathName + " false");
    return;
  }
  ObjectHandle loaded = it->second;
  bool released = false;
  // The handle gives null both for a scene template and for a holder that is already gone; either
  // way the log says "Not Release".
  if (GameObject* holder = loaded.Get()) {
    holder->scene().Destroy(holder);
    released = true;
  }
  log::Info("RemovePoolObject: " + pathName + (released ? " | Release" : " | Not Release"));
  objectPool.Remove(pathName);
  registeredNames.erase(it);
}

GameObject* ObjectPoolManager::Spawn(std::string_view pathName, Vector3 position, float rotation, Transform* parent) {
  ObjectPool* pool = objectPool.Find(pathName);
  if (!pool) {
    log::Error("Spawn: no pool " + std::string(pathName));
    return nullptr;
  }
  return pool->Spawn(position, rotation, parent);
}

void ObjectPoolManager::Reset() {
  for (auto& [name, loaded] : registeredNames) {
    // Holders go before the map is cleared, since the map has the handles needed to reach them.
    if (GameObject* holder = loaded.Get()) holder->scene().Destroy(holder);
  }
  registeredNames.clear();
  objectPool.Clear();
}

}  // namespace leapgrid
