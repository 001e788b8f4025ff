// GameControlBase<T>: the single-instance base of the game's play controller.
//
// T is the derived class itself (GameControl). The instance is published when
// the component wakes, so every other component's Start sees it, and cleared
// when it is destroyed so nothing calls into a freed controller.
#pragma once

#include "platform/core/component.h"

namespace leapgrid {

template <class T>
class GameControlBase : public Component {
 public:
  // The one controller of the scene; null before it wakes and after it is gone.
  static inline T* Instance = nullptr;

 protected:
  void Awake() override { Instance = static_cast<T*>(this); }
  void OnDestroy() override {
    if (Instance == static_cast<T*>(this)) Instance = nullptr;
  }
};

}  // namespace leapgrid
