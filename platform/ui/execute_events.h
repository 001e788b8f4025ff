// Delivering an event to the handlers of an object, and finding which object
// in a hierarchy handles an event.
#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace leapgrid::ExecuteEvents {

// Whether some active, enabled component of `object` implements H.
template <class H>
bool CanHandle(const GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  for (int i = 0; i < object.componentCount(); ++i) {
    Component& c = object.componentAt(i);
    if (dynamic_cast<H*>(&c) && c.isActiveAndEnabled()) return true;
  }
  return false;
}

// Calls `call(handler)` on every active, enabled H of `object`, in
// component order; returns whether any was called. Components added by a
// handler are not called for this event.
template <class H, class Call>
bool Execute(GameObject* object, Call call) {
  if (!object || !object->activeInHierarchy()) return false;
  bool any = false;
  int count = object->componentCount();
  for (int i = 0; i < count && i < object->componentCount(); ++i) {
    Component& c = object->componentAt(i);
    auto* handler = dynamic_cast<H*>(&c);
    if (handler && c.isActiveAndEnabled()) {
      call(*handler);
      any = true;
    }
  }
  return any;
}

// The first object from `object` upwards that handles H, or null.
template <class H>
GameObject* GetEventHandler(GameObject* object) {
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
    if (CanHandle<H>(t->gameObject())) return &t->gameObject();
  }
  return nullptr;
}

// Executes H on the first object from `object` upwards that handles it and
// returns that object (null when none does).
template <class H, class Call>
GameObject* ExecuteHierarchy(GameObject* object, Call call) {
  GameObject* target = GetEventHandler<H>(object);
  if (target) Execute<H>(target, call);
  return target;
}

}  // namespace leapgrid::ExecuteEvents
