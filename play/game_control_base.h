// GameControlBase<T>: the single-instance base of the game's play controller;
// T is the derived class itself (GameControl), reached through T::Instance.
// It is the simulation's host (SimHost) in the game.
#pragma once

#include "platform/core/single_instance.h"
#include "play/sim/sim_host.h"

namespace leapgrid {

template <class T>
class GameControlBase : public SingleInstance<T, SimHost> {};

}  // namespace leapgrid
