#include "platform/core/engine_object.h"

#include <vector>

namespace leapgrid {
namespace {

struct Slot {
  EngineObject* object = nullptr;
  uint32_t generation = 1;
};

// One table for the process: handles carry no scene pointer and stay safe to
// test even after their scene is gone. Main thread only, like the engine.
struct Registry {
  // Slot 0 is never handed out, so a default ObjectId never matches.
  std::vector<Slot> slots = std::vector<Slot>(1);
  std::vector<uint32_t> freeSlots;
  uint64_t nextInstanceId = 1;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

EngineObject::EngineObject() { Register(); }

EngineObject::EngineObject(const EngineObject&) { Register(); }

void EngineObject::Register() {
  Registry& r = registry();
  uint32_t index;
  if (!r.freeSlots.empty()) {
    index = r.freeSlots.back();
    r.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.emplace_back();
  }
  r.slots[index].object = this;
  id_ = {index, r.slots[index].generation};
  instanceId_ = r.nextInstanceId++;
}

EngineObject::~EngineObject() {
  Registry& r = registry();
  Slot& slot = r.slots[id_.index];
  slot.object = nullptr;
  // Generation 0 is reserved for "never valid"; skip it on wrap-around.
  if (++slot.generation == 0) slot.generation = 1;
  r.freeSlots.push_back(id_.index);
}

EngineObject* EngineObject::LookUp(ObjectId id) {
  Registry& r = registry();
  if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace leapgrid
