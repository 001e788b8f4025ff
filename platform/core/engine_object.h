// The identity every engine object carries: a generation-checked slot that
// handles (handle.h) look up, and an instance id that orders objects by
// creation.
//
// GameObject, Transform and Component derive from EngineObject. The slot is
// taken when the C++ object is constructed and given back when it is freed;
// freeing bumps the slot's generation, so a handle made earlier no longer
// matches and reports the object as absent. The scene frees objects only at
// the end of a frame (deferred destruction), so a handle stays valid for the
// rest of the frame in which Destroy was requested.
#pragma once

#include <cstdint>

namespace leapgrid {

// Index and generation of a slot. {0, 0} never names a live object.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

class EngineObject {
 public:
  EngineObject();
  virtual ~EngineObject();
  // A copy is a new object with its own slot and instance id.
  EngineObject(const EngineObject&);
  EngineObject& operator=(const EngineObject&) = delete;

  ObjectId objectId() const { return id_; }
  // Unique for the life of the process and rising in creation order; never
  // reused. Sorting by it gives creation order (stable, address-free).
  uint64_t instanceId() const { return instanceId_; }

  // The live object in a slot, or null when the slot was freed or reused.
  static EngineObject* LookUp(ObjectId id);

 private:
  void Register();
  ObjectId id_;
  uint64_t instanceId_ = 0;
};

}  // namespace leapgrid
