// Weak, generation-checked references between engine objects.
//
// A Handle<T> names a GameObject, Transform or component without owning it.
// Get() returns the object while it lives and null once the scene has freed it
// (at the end of the frame in which it was destroyed), so "if it still exists"
// is `if (auto* door = doorHandle.Get())`. Handles are cheap to copy, compare
// by identity and never dangle, even after their scene is gone.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "platform/core/assert.h"
#include "platform/core/engine_object.h"

namespace leapgrid {

class GameObject;

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  // From a live object (or null). Implicit so that `Handle<Door> d = door;` reads naturally.
  Handle(T* object) : id_(object ? Id(object) : ObjectId{}) {}  // NOLINT(google-explicit-constructor)
  // A handle to a derived type converts to a handle to its base.
  template <class U>
    requires std::is_base_of_v<T, U>
  Handle(const Handle<U>& other) : id_(other.id()) {}  // NOLINT(google-explicit-constructor)

  T* Get() const { return static_cast<T*>(EngineObject::LookUp(id_)); }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* object = Get();
    LEAPGRID_ASSERT(object != nullptr, "handle used after its object was destroyed");
    return object;
  }
  T& operator*() const { return *operator->(); }

  void Reset() { id_ = {}; }
  ObjectId id() const { return id_; }
  bool operator==(const Handle& other) const { return id_ == other.id_; }

 private:
  static ObjectId Id(T* object) {
    static_assert(std::is_base_of_v<EngineObject, T>, "handles name engine objects");
    return static_cast<const EngineObject*>(object)->objectId();
  }
  ObjectId id_;
};

using ObjectHandle = Handle<GameObject>;

}  // namespace leapgrid

template <class T>
struct std::hash<leapgrid::Handle<T>> {
  size_t operator()(const leapgrid::Handle<T>& h) const noexcept {
    return std::hash<uint64_t>{}((static_cast<uint64_t>(h.id().index) << 32) | h.id().generation);
  }
};
