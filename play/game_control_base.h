// GameControlBase<T>: the single-instance base of the game's play controller;
// T is the derived class itself (GameControl), reached through T::Instance.
#pragma once

#include "platform/core/single_instance.h"

namespace leapgrid {

template <class T>
class GameControlBase : public SingleInstance<T> {};

}  // namespace leapgrid
