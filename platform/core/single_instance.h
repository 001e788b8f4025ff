// SingleInstance<T>: a component a scene has exactly one of, reached through
// the static T::Instance (the game's managers: game control, the UI manager,
// the map generator, the sound manager).
//
// T is the derived class itself. The instance is published when the component
// wakes, so every other component's Start already sees it, and cleared when it
// is destroyed, so nothing calls into a freed manager. A derived class that
// overrides Awake or OnDestroy calls this base's version first or last.
// `Base` lets a manager sit on a shared services class of its own.
#pragma once

#include "platform/core/component.h"

namespace leapgrid {

template <class T, class Base = Component>
class SingleInstance : public Base {
 public:
  // The one instance of the scene; null before it wakes and after it is gone.
  static inline T* Instance = nullptr;

 protected:
  void Awake() override { Instance = static_cast<T*>(this); }
  void OnDestroy() override {
    if (Instance == static_cast<T*>(this)) Instance = nullptr;
  }
};

}  // namespace leapgrid
