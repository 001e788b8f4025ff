// TrapMotion: the motion of a kill zone that moves by itself.
//
// A moving spike slides out of its cell and back along its local up
// direction, driven by the number of fixed steps since the trap appeared,
// never by frame time, so a replay sees the trap where the recording saw it.
// The body must be kinematic. (A saw's spin is drawn only: its animation.)
#pragma once

#include <cstdint>

#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Rigidbody2D;

class TrapMotion : public Component {
 public:
  // How far the trap travels from where it was placed, along its local up
  // direction (units), and the seconds of one way out and back; 0: no travel.
  float travel = 0.0f;
  float period = 0.0f;

  Handle<Rigidbody2D> rb;

  // Offset along the local up direction `steps` fixed steps after the start:
  // a triangle wave from 0 out to -travel and back (the trap hides into its
  // cell, then comes out again).
  float OffsetAt(int64_t steps) const;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  Vector2 home_;
  Vector2 up_;
  int64_t steps_ = 0;
};

}  // namespace leapgrid
