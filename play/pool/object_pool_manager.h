// ObjectPoolManager: the game's registry of named object pools.
//
// A static class over the keyed pool facility (platform/pool). A name is
// registered once; later registrations under the same name keep the first
// pool and its template. Cannons register their bullet templates here and the
// sound manager its effect source template (pool "Sound").
//
// Templates come either from the scene (an object the caller made) or by
// address: an address names a prefab of the engine's registry, loaded here
// as an inactive template object and released when the pool is removed.
//
// A pool whose template no longer exists (its scene is gone) is stale: it
// can make nothing, so registering its name again replaces it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/base/vector.h"
#include "platform/core/handle.h"
#include "platform/pool/object_pool.h"

namespace leapgrid {

class GameObject;
class Transform;

class ObjectPoolManager {
 public:
  ObjectPoolManager() = delete;

  // The pools, by name.
  static inline PoolRegistry objectPool;
  // Every registered name, with the template loaded for it by address (so it
  // can be released) or none for a scene template.
  static inline std::map<std::string, ObjectHandle, std::less<>> registeredNames;

  // Registers `pathName` with `prefab` as template: deactivates it, gives it
  // a PoolObjectControl (origParent = `parent`) if it has none, and makes
  // `preallocateAmount` instances under `parent`. Nothing happens when the
  // name is registered already. A null template is an error (logged).
  static void AddPoolObject(const std::string& pathName, GameObject* prefab, Transform* parent,
                            int preallocateAmount);
  // The same with the template loaded from the prefab named `addressablePath`
  // into the scene of `parent`, which is therefore required.
  static void AddPoolObject(const std::string& addressablePath, Transform* parent, int preallocateAmount);
  // Releases a template loaded by address, destroys the pool's instances and
  // unregisters the name. Logs "RemovePoolObject: <name> | Release" or
  // " | Not Release", or "RemovePoolObject: <name> false" when unknown.
  static void RemovePoolObject(const std::string& pathName);

  // True for a registered name whose template still exists (a stale name
  // counts as free).
  static bool IsRegistered(std::string_view pathName);
  // An instance of the pool `pathName` at a world position and rotation,
  // under `parent` (the pool's parent when null); null when there is no such
  // pool or it cannot make one.
  static GameObject* Spawn(std::string_view pathName, Vector3 position, float rotation, Transform* parent = nullptr);

  // Forgets every pool and name, destroying what still exists; for a new run
  // and for tests.
  static void Reset();

 private:
  static bool IsStale(std::string_view pathName);
  static bool DropIfStale(const std::string& pathName);
  static void Register(const std::string& pathName, GameObject& prefab, Transform* parent, int preallocateAmount,
                       ObjectHandle loaded);
};

}  // namespace leapgrid
